// Quaternions and yaw-pitch-roll angles. The products are written out term by term and
// evaluated from the left, so that the results are reproducible to the last bit.
#include "gui/euler_angles.h"

#include <cmath>

Quaternion ToQuaternion(double yaw, double pitch, double roll)
{
  const double cy = std::cos(yaw * 0.5), sy = std::sin(yaw * 0.5);
  const double cp = std::cos(pitch * 0.5), sp = std::sin(pitch * 0.5);
  const double cr = std::cos(roll * 0.5), sr = std::sin(roll * 0.5);
  Quaternion q;
  q.w = cr * cp * cy + sr * sp * sy;
  q.x = sr * cp * cy - cr * sp * sy;
  q.y = cr * sp * cy + sr * cp * sy;
  q.z = cr * cp * sy - sr * sp * cy;
  return q;
}

RollPitchYaw ToEulerAngles(Quaternion q)
{
  RollPitchYaw a;
  a.roll = std::atan2(2 * (q.w * q.x + q.y * q.z), 1 - 2 * (q.x * q.x + q.y * q.y));
  // A NaN sine fails both comparisons and reaches asin, which keeps it NaN.
  const double s = 2 * (q.w * q.y - q.z * q.x);
  if (std::fabs(s) >= 1)
    a.pitch = std::copysign(1.5707963267948966, s);
  else
    a.pitch = std::asin(s);
  a.yaw = std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
  return a;
}
