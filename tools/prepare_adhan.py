#!/usr/bin/env python3
"""Builds the shipped adhan MP3s from the recordings in resources/adhan/sources/.

For each recording: check the source against its SHA-256, trim the silence at both ends, bring
it to one integrated loudness (EBU R128: one linear gain, so the dynamics stay as recorded,
corrected once by measuring the encoded file), encode <id>.mp3, cut <id>-short.mp3 at the end of the second phrase block
(the opening takbirs) with a light fade-out, and write the measured durations into the catalogue.

    tools/prepare_adhan.py [--sources DIR] [--out DIR]

--out defaults to resources/adhan: the MP3s and catalogue.json are rewritten in place. The same
sources give byte-identical files (ffmpeg runs single-threaded with bit-exact flags), which is
how the committed files are checked.
"""
import argparse
import array
import hashlib
import json
import math
import re
import subprocess
import sys
from dataclasses import dataclass
from pathlib import Path
from statistics import median

ROOT = Path(__file__).resolve().parent.parent
ADHAN_DIR = ROOT / "resources" / "adhan"
CATALOGUE = "catalogue.json"


@dataclass(frozen=True)
class Recording:
    id: str
    source: str
    sha256: str


# The hashes are the ones recorded for the Wikimedia Commons originals (see the README there).
RECORDINGS = (
    Recording(
        "velmora",
        "azan_andrewler_cc-by-sa-4.0.ogg",
        "2163ceafb8a05064a5ea5e1e0a7fac5fff958a21fcf830844d557d496b9b23c3",
    ),
    Recording(
        "nabawi",
        "beautiful-adhan_adam-synagda_cc0.ogg",
        "35fe06b08fe80505c550c33fed8a783fa9901ddc81ac884958b4be048f5b2a79",
    ),
)

SAMPLE_RATE = 44100
FRAME = SAMPLE_RATE // 50  # 20 ms analysis frames
# Levels are relative to the recording's typical (median) frame level, so room noise before
# the voice counts as silence whatever the recording's gain.
SILENCE_DROP_DB = 30.0  # at the ends, a frame this far below typical is silence
MIN_SOUND_S = 0.1  # sound at the ends must last this long, so a lone click is not the start
LEAD_IN_S = 0.05  # kept before the first sound, so the attack is not clipped
TAIL_S = 0.3  # kept after the last sound: the room's decay
# A breath pause between phrase blocks: this far below the recording's typical level, this long.
PAUSE_DROP_DB = 20.0
MIN_PAUSE_S = 0.5
SHORT_TAIL_S = 1.0  # the short version runs this far into the pause after the second block
FADE_S = 1.0

TARGET_LUFS = -16.0
MAX_TRUE_PEAK_DBTP = -1.0
MP3_ARGS = ["-c:a", "libmp3lame", "-b:a", "128k"]
# No encoder version, no tags, no chapters: only the audio decides the bytes.
BITEXACT = [
    "-threads",
    "1",
    "-fflags",
    "+bitexact",
    "-flags:a",
    "+bitexact",
    "-map_metadata",
    "-1",
    "-map_chapters",
    "-1",
    "-id3v2_version",
    "0",
]


class PreparationError(Exception):
    pass


def ffmpeg(*args: str) -> subprocess.CompletedProcess:
    cmd = ["ffmpeg", "-nostdin", "-hide_banner", "-nostats", *args]
    done = subprocess.run(cmd, capture_output=True)
    if done.returncode != 0:
        tail = [line for line in done.stderr.decode(errors="replace").splitlines() if line.strip()][
            -8:
        ]
        raise PreparationError(f"ffmpeg failed ({' '.join(cmd)}):\n" + "\n".join(tail))
    return done


def check_source(path: Path, expected: str) -> None:
    if not path.is_file():
        raise PreparationError(f"{path}: source recording missing")
    actual = hashlib.sha256(path.read_bytes()).hexdigest()
    if actual != expected:
        raise PreparationError(
            f"{path}: SHA-256 is {actual}, expected {expected}; "
            "this is not the recording whose provenance is recorded, nothing was written"
        )


def decode_mono(path: Path, extra_filter: str = "") -> array.array:
    args = ["-i", str(path)]
    if extra_filter:
        args += ["-af", extra_filter]
    raw = ffmpeg(*args, "-ac", "1", "-ar", str(SAMPLE_RATE), "-f", "f32le", "-").stdout
    samples = array.array("f")
    samples.frombytes(raw)
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def frame_levels(samples: array.array) -> list[float]:
    levels = []
    for start in range(0, len(samples) - FRAME + 1, FRAME):
        frame = samples[start : start + FRAME]
        power = sum(x * x for x in frame) / FRAME
        levels.append(-120.0 if power <= 1e-12 else 10.0 * math.log10(power))
    return levels


@dataclass(frozen=True)
class Pause:
    start: int  # first quiet frame
    end: int  # first frame after the pause


@dataclass(frozen=True)
class Analysis:
    start: int  # trimmed range, in samples of the source
    end: int
    short_end: int  # end of the short version, in samples from `start`
    pauses: tuple[Pause, ...]


def analyse(samples: array.array, name: str) -> Analysis:
    levels = frame_levels(samples)
    if not levels:
        raise PreparationError(f"{name}: no audio")
    typical = median(levels)
    loud = [db >= typical - SILENCE_DROP_DB for db in levels]
    span = round(MIN_SOUND_S * SAMPLE_RATE / FRAME)
    sustained = [i for i in range(len(loud) - span + 1) if all(loud[i : i + span])]
    if not sustained:
        raise PreparationError(f"{name}: no sound lasting {MIN_SOUND_S} s")
    first, last = sustained[0], sustained[-1] + span - 1
    start = max(0, first * FRAME - round(LEAD_IN_S * SAMPLE_RATE))
    end = min(len(samples), (last + 1) * FRAME + round(TAIL_S * SAMPLE_RATE))

    quiet = typical - PAUSE_DROP_DB
    min_frames = round(MIN_PAUSE_S * SAMPLE_RATE / FRAME)
    pauses: list[Pause] = []
    run_start = None
    for i in range(first, last + 2):
        is_quiet = i <= last and levels[i] < quiet
        if is_quiet and run_start is None:
            run_start = i
        elif not is_quiet and run_start is not None:
            if i - run_start >= min_frames:
                pauses.append(Pause(run_start, i))
            run_start = None
    if len(pauses) < 2:
        raise PreparationError(
            f"{name}: found {len(pauses)} pause(s) of {MIN_PAUSE_S} s at {quiet:.1f} dBFS, "
            "need two to find the end of the opening takbirs"
        )
    second = pauses[1]
    cut = min(second.start * FRAME + round(SHORT_TAIL_S * SAMPLE_RATE), second.end * FRAME)
    return Analysis(start, end, cut - start, tuple(pauses))


def loudness(source: Path, trim: str) -> tuple[float, float]:
    """Integrated loudness (LUFS) and true peak (dBTP) of the file after the filter `trim`."""
    err = ffmpeg(
        "-i", str(source), "-af", f"{trim},ebur128=peak=true:framelog=verbose", "-f", "null", "-"
    ).stderr.decode()
    summary = err[err.rfind("Summary:") :]
    integrated = re.search(r"I:\s+(-?[\d.]+) LUFS", summary)
    peak = re.search(r"True peak:\s+Peak:\s+(-?[\d.]+|-inf) dBFS", summary)
    if not integrated or not peak:
        raise PreparationError(f"{source}: no loudness summary from ffmpeg")
    return float(integrated.group(1)), float(peak.group(1))


def encode(source: Path, audio_filter: str, out: Path) -> None:
    ffmpeg(
        "-y",
        "-i",
        str(source),
        "-af",
        audio_filter,
        "-ar",
        str(SAMPLE_RATE),
        *MP3_ARGS,
        *BITEXACT,
        "-f",
        "mp3",
        str(out),
    )


def duration(path: Path) -> float:
    """Seconds of audio the file decodes to, to a tenth."""
    return round(len(decode_mono(path)) / SAMPLE_RATE, 1)


def prepare(recording: Recording, sources: Path, out: Path) -> tuple[float, float]:
    source = sources / recording.source
    analysis = analyse(decode_mono(source), recording.source)
    trim = f"atrim=start_sample={analysis.start}:end_sample={analysis.end},asetpts=N/SR/TB"
    full = out / f"{recording.id}.mp3"
    short = out / f"{recording.id}-short.mp3"

    def normalised(gain: float) -> str:
        return f"{trim},volume={gain}dB:precision=double"

    integrated, _ = loudness(source, trim)
    gain = round(TARGET_LUFS - integrated, 1)
    encode(source, normalised(gain), full)
    # The encoder drops some of what the loudness weighting counts (about 0.5 LU at 128 kbit/s),
    # so the file itself is measured and the gain corrected once.
    integrated, peak = loudness(full, "anull")
    correction = round(TARGET_LUFS - integrated, 1)
    if correction != 0:
        gain = round(gain + correction, 1)
        encode(source, normalised(gain), full)
        integrated, peak = loudness(full, "anull")
    if peak > MAX_TRUE_PEAK_DBTP:
        raise PreparationError(
            f"{recording.source}: at {TARGET_LUFS} LUFS the true peak reaches "
            f"{peak:.1f} dBTP (limit {MAX_TRUE_PEAK_DBTP})"
        )

    # The short version keeps the full version's gain, so both sound alike.
    fade_start = (analysis.short_end / SAMPLE_RATE) - FADE_S
    encode(
        source,
        f"{normalised(gain)},atrim=end_sample={analysis.short_end},"
        f"afade=t=out:st={fade_start:.4f}:d={FADE_S}",
        short,
    )
    return duration(full), duration(short)


def shipped_ids(catalogue: dict) -> list[str]:
    return [item["id"] for item in catalogue["items"]]


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sources", type=Path, default=ADHAN_DIR / "sources")
    parser.add_argument("--out", type=Path, default=ADHAN_DIR)
    args = parser.parse_args(argv)

    catalogue = json.loads((ADHAN_DIR / CATALOGUE).read_text(encoding="utf-8"))
    by_id = {item["id"]: item for item in catalogue["items"]}
    try:
        if sorted(by_id) != sorted(r.id for r in RECORDINGS):
            raise PreparationError(
                f"the catalogue ships {shipped_ids(catalogue)}, the sources make "
                f"{[r.id for r in RECORDINGS]}"
            )
        # Every source is checked before anything is written.
        for recording in RECORDINGS:
            check_source(args.sources / recording.source, recording.sha256)
        args.out.mkdir(parents=True, exist_ok=True)
        for recording in RECORDINGS:
            full, short = prepare(recording, args.sources, args.out)
            by_id[recording.id]["duration"] = full
            by_id[recording.id]["short"]["duration"] = short
            print(f"{recording.id}: {full} s, short {short} s")
    except PreparationError as error:
        print(f"prepare_adhan: {error}", file=sys.stderr)
        return 1
    text = json.dumps(catalogue, ensure_ascii=False, indent=2) + "\n"
    (args.out / CATALOGUE).write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
