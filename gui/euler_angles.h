// Conversions between a rotation given as a quaternion and the same rotation given as three
// Euler angles (yaw about z, pitch about y, roll about x), used by the view panels. Both work
// in double precision and in radians; the panels convert their degrees themselves.
#pragma once

// A quaternion w (scalar), x, y, z. A plain record: nothing normalises it.
struct Quaternion {
  double w, x, y, z;
};

// Roll about x, pitch about y, yaw about z, in radians.
struct RollPitchYaw {
  double roll, pitch, yaw;
};

// The rotation that turns a vector first about x by roll, then about y by pitch, then about z
// by yaw: the Hamilton product qz(yaw) qy(pitch) qx(roll). Unit length up to rounding; not
// normalised further. Note the argument order: yaw, pitch, roll.
Quaternion ToQuaternion(double yaw, double pitch, double roll);

// The angles of a rotation. q is taken as it comes (not normalised); the sine of the pitch is
// bounded, so |2 (w y - z x)| >= 1 gives a pitch of +-pi/2 and never NaN. Inverse of
// ToQuaternion while |pitch| < pi/2 and roll and yaw lie in (-pi, pi].
RollPitchYaw ToEulerAngles(Quaternion q);
