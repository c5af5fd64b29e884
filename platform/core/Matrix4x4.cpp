/*
 * Implements cell access, products, comparison, composition and inversion for 4x4 matrices that
 * act on column vectors. Row and column access goes through Get and Set, which check the indices
 * and then select a field from a table in storage order; the point and vector products name the
 * fields directly. Inversion first gathers 2x2 minors in double precision, derives the determinant
 * from them, and reuses them for the inverse cells.
 */
#include "platform/core/Matrix4x4.h"

#include <cmath>
#include <stdexcept>

namespace vornel {

namespace {

// Cells in storage order: index = row + 4 * column.
constexpr float Matrix4x4::*kCells[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

// Row 1, column 2 gives 1 + 4 * 2 = 9, the table entry for m12. Both indices are checked
// separately because row 4, column 0 would otherwise give 4 and silently reach m01.
int CellIndex(int row, int column) {
    if (row < 0 || row > 3 || column < 0 || column > 3) throw std::out_of_range("Matrix4x4 index out of range");
    return row + 4 * column;
}

void CheckIndex(int index) {
    if (index < 0 || index > 3) throw std::out_of_range("Matrix4x4 index out of range");
}

}  // namespace

float Matrix4x4::Get(int row, int column) const { return this->*kCells[CellIndex(row, column)]; }

void Matrix4x4::Set(int row, int column, float value) { this->*kCells[CellIndex(row, column)] = value; }

Vector4 Matrix4x4::GetColumn(int index) const {
    CheckIndex(index);
    return {Get(0, index), Get(1, index), Get(2, index), Get(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
    CheckIndex(index);
    return {Get(index, 0), Get(index, 1), Get(index, 2), Get(index, 3)};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    // Checked before the first write, so a bad index throws with the matrix unchanged.
    CheckIndex(index);
    Set(0, index, column.x);
    Set(1, index, column.y);
    Set(2, index, column.z);
    Set(3, index, column.w);
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    CheckIndex(index);
    Set(index, 0, row.x);
    Set(index, 1, row.y);
    Set(index, 2, row.z);
    Set(index, 3, row.w);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    float x = m00 * p.x + m01 * p.y + m02 * p.z + m03;
    float y = m10 * p.x + m11 * p.y + m12 * p.z + m13;
    float z = m20 * p.x + m21 * p.y + m22 * p.z + m23;
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    // With a bottom row of 0, 0, 0, 1 the divisor is 1 and changes nothing; a perspective matrix
    // gives a w that varies with the point.
    return Vector3(x, y, z) / w;
}

// Ignores the bottom row, so it agrees with MultiplyPoint only when that row is 0, 0, 0, 1.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

// The product applies b first and then a. It is built in a separate matrix, so assigning the
// result back to an operand is fine.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.Get(row, k) * b.Get(k, col);
            r.Set(row, col, sum);
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
            m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
            m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i)
        if (!(a.GetColumn(i) == b.GetColumn(i))) return false;
    return true;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // Normalized so that a rotation of another length cannot add its own scaling.
    Quaternion q = Quaternion::Normalize(rotation);
    // Each column is where a unit axis lands after scaling and rotating. With no rotation and
    // scale.x = 2, the first column is (2, 0, 0, 0).
    Vector3 cx = q * Vector3::right * scale.x;
    Vector3 cy = q * Vector3::up * scale.y;
    Vector3 cz = q * Vector3::forward * scale.z;
    // A w of 0 keeps translation out of the axis columns, while 1 in the last column makes the
    // position apply to points.
    return {Vector4(cx, 0.0f), Vector4(cy, 0.0f), Vector4(cz, 0.0f), Vector4(position, 1.0f)};
}

Matrix4x4 Matrix4x4::Transpose(const Matrix4x4& m) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.Set(row, col, m.Get(col, row));
    return r;
}

namespace {

// The 2x2 minors of the lower two rows and of the upper two rows, as doubles for a stable inverse.
struct Minors {
    // From rows 0 and 1, over the column pairs 01, 02, 03, 12, 13, 23 in index order.
    double s[6];
    // From rows 2 and 3 over the same pairs, so s[i] and c[5 - i] together cover all four columns.
    double c[6];
};

Minors ComputeMinors(const Matrix4x4& m) {
    auto a = [&](int r, int c) { return static_cast<double>(m.Get(r, c)); };
    Minors n{};
    n.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    n.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return n;
}

// Expands along the upper two rows, pairing each s[i] with c[5 - i]. For a diagonal of 2, 3, 4, 1
// only s[0] = 6 and c[5] = 4 are non-zero, giving 24.
double Determinant(const Minors& n) {
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
           n.s[5] * n.c[0];
}

}  // namespace

// Narrowing can lose a tiny determinant: a scale of 1e-16 on three axes gives about 1e-48, which
// becomes 0 as a float, although Inverse still sees it in double and inverts the matrix.
float Matrix4x4::determinant() const { return static_cast<float>(Determinant(ComputeMinors(*this))); }

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& m) {
    Minors n = ComputeMinors(m);
    double det = Determinant(n);
    // Only an exact zero counts as singular; a nearly singular matrix is still inverted and can
    // give very large cells. An infinite or NaN determinant also yields the zero matrix.
    if (det == 0.0 || !std::isfinite(det)) return zero;
    double inv = 1.0 / det;
    auto a = [&](int r, int c) { return static_cast<double>(m.Get(r, c)); };
    const double* s = n.s;
    const double* c = n.c;
    double out[4][4];
    // Each cell is a signed cofactor, already transposed, over the determinant. For the diagonal
    // 2, 3, 4, 1 this one is 3 * 4 / 24 = 0.5.
    out[0][0] = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * inv;
    out[0][1] = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * inv;
    out[0][2] = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * inv;
    out[0][3] = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * inv;
    out[1][0] = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * inv;
    out[1][1] = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * inv;
    out[1][2] = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * inv;
    out[1][3] = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * inv;
    out[2][0] = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * inv;
    out[2][1] = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * inv;
    out[2][2] = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * inv;
    out[2][3] = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * inv;
    out[3][0] = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * inv;
    out[3][1] = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * inv;
    out[3][2] = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * inv;
    out[3][3] = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * inv;
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.Set(row, col, static_cast<float>(out[row][col]));
    return r;
}

}  // namespace vornel
