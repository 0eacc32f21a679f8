export function toRadians(degrees: number): number {
  return (degrees * Math.PI) / 180;
}

export function toDegrees(radians: number): number {
  return (radians * 180) / Math.PI;
}

/** Modulo whose result takes the sign of the divisor. */
export function floorMod(x: number, m: number): number {
  return x - m * Math.floor(x / m);
}

export function wrap360(angle: number): number {
  return floorMod(angle, 360);
}

/** Into [-180, 180]; exact half-turn multiples round towards +∞, so ±540 both give -180. */
export function wrap180(angle: number): number {
  if (angle >= -180 && angle <= 180) return angle;
  return angle - 360 * Math.floor(angle / 360 + 0.5);
}
