// Test-only: the sun's events from a high-precision ephemeris, used as an independent reference.
import * as Astronomy from "astronomy-engine";
import type { CivilDate, Instant } from "../time";

const RISE = +1;
const SET = -1;

export interface ReferencePlace {
  latitude: number;
  longitude: number;
}

export interface ReferenceDay {
  transit: Instant;
  /** the moment the sun's centre passes an altitude before (rising) or after (setting) transit */
  crossing(altitude: number, afterTransit: boolean): Instant;
  /** Asr with the noon shadow taken from the declination at 0h UT of the date */
  asr(shadowLength: number): Instant;
}

const toInstant = (time: Astronomy.AstroTime | null): Instant =>
  time === null ? Number.NaN : time.date.getTime();

/** The events that belong to a civil date: those within half a day of its local mean noon. */
export function referenceDay(place: ReferencePlace, date: CivilDate): ReferenceDay {
  const observer = new Astronomy.Observer(place.latitude, place.longitude, 0);
  const midnightUt = Date.UTC(date.year, date.month - 1, date.day);
  const meanNoon = midnightUt + (12 - place.longitude / 15) * 3_600_000;
  const transitTime = Astronomy.SearchHourAngle(
    Astronomy.Body.Sun,
    observer,
    0,
    new Date(meanNoon - 12 * 3_600_000),
  ).time;
  const transit = transitTime.date.getTime();
  const crossing = (altitude: number, afterTransit: boolean): Instant =>
    afterTransit
      ? toInstant(
          Astronomy.SearchAltitude(Astronomy.Body.Sun, observer, SET, transitTime, 0.5, altitude),
        )
      : toInstant(
          Astronomy.SearchAltitude(
            Astronomy.Body.Sun,
            observer,
            RISE,
            transitTime.AddDays(-0.5),
            0.5,
            altitude,
          ),
        );
  const asr = (shadowLength: number): Instant => {
    const declination = Astronomy.Equator(
      Astronomy.Body.Sun,
      new Date(midnightUt),
      observer,
      true,
      true,
    ).dec;
    const noonShadow = Math.tan((Math.abs(place.latitude - declination) * Math.PI) / 180);
    const altitude = (Math.atan(1 / (shadowLength + noonShadow)) * 180) / Math.PI;
    return crossing(altitude, true);
  };
  return { transit, crossing, asr };
}
