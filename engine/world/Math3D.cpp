/*
 * Supplies the rotation and matrix arithmetic behind transforms, cameras and boxes. Quaternions
 * are built from angles, an axis or a pair of directions, blended, and turned back into angles;
 * matrices are composed, multiplied and inverted. Vectors are columns, so in a product the
 * right-hand factor acts first, and translation sits in the fourth column. Degenerate input such
 * as a zero axis or a singular matrix gives the identity instead of an error.
 */
#include "engine/world/Math3D.h"

#include <algorithm>

namespace engine {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * kDeg2Rad * 0.5f, hy = yDeg * kDeg2Rad * 0.5f, hz = zDeg * kDeg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // Applied to a vector this turns about z first, then x, then y. eulerAngles takes the same
    // order apart, so the two must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 a = axis.normalized();
    // A zero axis names no direction to turn about, so the result is no rotation.
    if (a.sqrMagnitude() == 0.f) return identity();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

namespace {
// From an orthonormal basis given as the columns of a rotation matrix.
Quaternion FromBasis(const Vector3& c0, const Vector3& c1, const Vector3& c2) {
    float m00 = c0.x, m10 = c0.y, m20 = c0.z;
    float m01 = c1.x, m11 = c1.y, m21 = c1.z;
    float m02 = c2.x, m12 = c2.y, m22 = c2.z;
    // For a rotation the trace is 4w² - 1, so a positive one means w is above one half and can be
    // divided by. Otherwise the largest diagonal entry picks the largest of x, y and z. In each
    // branch s is four times the chosen component. A half turn about x has diagonal 1, -1, -1: the
    // trace is -1, the second branch gives s = 4 and x = 1.
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.f) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.NormalizedOrIdentity();
}
} // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.f) return identity();
    // Up crossed with forward gives right: y crossed with z is x. Up need not be perpendicular to
    // forward, as only its sideways part matters.
    Vector3 r = Vector3::Cross(up, f).normalized();
    // A zero up also lands here, since its cross product is zero as well.
    if (r.sqrMagnitude() == 0.f) {
        // Looking straight along up: any right will do.
        r = Vector3::Cross(Vector3::forward(), f).normalized();
        // Reached when f lies along Vector3::forward() too, which makes the second cross product
        // vanish.
        if (r.sqrMagnitude() == 0.f) r = Vector3::right();
    }
    // Both factors are unit length and perpendicular, so this needs no normalizing.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // A quaternion and its negative are the same rotation. Flipping b when the dot product is
    // negative makes the blend take the shorter way round.
    float sign = Dot(a, b) < 0.f ? -1.f : 1.f;
    Quaternion q{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                 a.w + (b.w * sign - a.w) * t};
    // The straight blend cuts inside the unit sphere, so its length has to be restored.
    return q.NormalizedOrIdentity();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    Quaternion bb = b;
    if (d < 0.f) {
        d = -d;
        bb = {-b.x, -b.y, -b.z, -b.w};
    }
    // Here the quaternions are less than about 1.8 degrees apart, and the sine that divides the
    // weights nears zero. The dot product of a and bb is already positive, so Lerp will not flip
    // it again.
    if (d > 0.9995f) return Lerp(a, bb, t); // too close for a stable sine
    float theta = std::acos(std::min(d, 1.f));
    float s = std::sin(theta);
    // The weights move along the arc at a constant rate. With theta 60 degrees and t 0.5 both are
    // sin 30 / sin 60, about 0.577.
    float wa = std::sin((1.f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb, a.w * wa + bb.w * wb}
        .NormalizedOrIdentity();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as equal, which keeps the answer between 0 and 180. The
    // min guards acos against a dot product rounded just above 1. A dot of 0.7071 gives 45
    // degrees, doubled to 90.
    float d = std::fabs(Dot(a.NormalizedOrIdentity(), b.NormalizedOrIdentity()));
    return 2.f * std::acos(std::min(d, 1.f)) * kRad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = NormalizedOrIdentity();
    // Rotation matrix entries needed for the z-x-y order.
    float r12 = 2.f * (q.y * q.z - q.w * q.x);
    float r02 = 2.f * (q.x * q.z + q.w * q.y);
    float r22 = 1.f - 2.f * (q.x * q.x + q.y * q.y);
    float r10 = 2.f * (q.x * q.y + q.w * q.z);
    float r11 = 1.f - 2.f * (q.x * q.x + q.z * q.z);
    // In this order r12 is minus the sine of the x angle. A pure 30 degree turn about x has r12 =
    // -0.5, so sx is 0.5 and asin returns 30 degrees. The clamp absorbs rounding that would make
    // asin return NaN.
    float sx = std::clamp(-r12, -1.f, 1.f);
    float ex, ey, ez;
    if (std::fabs(sx) > 0.99999f) {
        // Pitched straight up or down: y and z turn about the same axis, so z takes none of it.
        ex = std::asin(sx);
        // The entries used in the other branch all carry a factor cos x, which is almost zero
        // here, so their ratios would be noise. With z taken as zero, r00 is cos y and r20 is -sin
        // y.
        float r00 = 1.f - 2.f * (q.y * q.y + q.z * q.z);
        float r20 = 2.f * (q.x * q.z - q.w * q.y);
        ey = std::atan2(-r20, r00);
        ez = 0.f;
    } else {
        ex = std::asin(sx);
        // r02 and r22 are the sine and cosine of y, both times cos x; r10 and r11 are the same for
        // z. cos x is positive here, so it cancels and atan2 keeps the right quadrant.
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    }
    return {NormalizeAngle360(ex * kRad2Deg), NormalizeAngle360(ey * kRad2Deg),
            NormalizeAngle360(ez * kRad2Deg)};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    // Only the fourth column is written, so this counts on a new Matrix4x4 being the identity.
    Matrix4x4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& qIn) {
    // The formulas below give a pure rotation only for a unit quaternion.
    Quaternion q = qIn.NormalizedOrIdentity();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.at(0, 0) = 1.f - 2.f * (yy + zz);
    r.at(0, 1) = 2.f * (xy - wz);
    r.at(0, 2) = 2.f * (xz + wy);
    r.at(1, 0) = 2.f * (xy + wz);
    r.at(1, 1) = 1.f - 2.f * (xx + zz);
    r.at(1, 2) = 2.f * (yz - wx);
    r.at(2, 0) = 2.f * (xz - wy);
    r.at(2, 1) = 2.f * (yz + wx);
    r.at(2, 2) = 1.f - 2.f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r = Rotate(q);
    // Equals Translate * Rotate * Scale without the two full products: scaling first means
    // multiplying each rotation column by its axis's factor. The translation is set afterwards and
    // is not scaled.
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    // The result is built apart from both operands, so assigning it back to either one works.
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0.f;
            for (int k = 0; k < 4; ++k)
                s += at(row, k) * b.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector3 v = MultiplyPoint3x4(p);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // An affine matrix gives w = 1 and needs no division. With w = 0 there is no finite point, and
    // the undivided value is returned.
    if (w != 0.f && w != 1.f) v = v / w;
    return v;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r.at(row, col) = at(col, row);
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion on a flat row-major copy.
    float a[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            a[row * 4 + col] = at(row, col);
    float inv[16];
    // inv receives the cofactors already transposed, so dividing by the determinant is all that
    // remains. Each entry is a signed 3 by 3 determinant of a with one row and one column left
    // out.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expansion along the first row of a, reusing the cofactors in the first column of inv.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so a tiny uniform scale also counts as singular: 1e-11 on each axis
    // gives a determinant of 1e-33 and returns the identity. Callers get no other sign of it.
    if (std::fabs(det) < 1e-30f) return identity();
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r.at(row, col) = inv[row * 4 + col] / det;
    return r;
}

} // namespace engine
