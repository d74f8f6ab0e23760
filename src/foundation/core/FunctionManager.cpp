// FunctionManager: random choice, shuffles, curves, angles and hit tests.
#include "foundation/core/FunctionManager.hpp"

#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Transform.hpp"

namespace qm {

using platform::Vector2;
using platform::Vector3;
namespace math = platform::math;

namespace {

// Picks an index with a chance proportional to its weight. u, from 0 to 1, is scaled to the total,
// then weights are subtracted until the rest falls inside one. For weights 1, 3, 6 and u 0.35, r
// starts at 3.5, passes the first weight, becomes 2.5 and is below 3, so the result is 1.
template <typename T>
T ChooseIndex(std::span<const T> probs, T u) {
    // An empty list gives -1, which callers must test before using the result as an index.
    if (probs.empty()) return T(-1);
    T total = 0;
    for (T p : probs) total += p;
    T r = total * u;
    for (size_t i = 0; i < probs.size(); ++i) {
        if (r < probs[i]) return static_cast<T>(i);
        r -= probs[i];
    }
    // Reached when u is 1, when rounding leaves a remainder, or when all weights are zero; the
    // last index is then returned, even if its own weight is zero.
    return static_cast<T>(probs.size() - 1);
}

// Takes the rotation that turns one direction into the other and keeps only its z angle, so it
// describes the turn fully only for directions in the XY plane.
float ZAngle(const Vector3& from, const Vector3& to) {
    return math::EulerAngles(math::FromToRotation(from, to)).z;
}
// The counterpart for directions in the XZ plane; a height difference adds tilt that the y angle
// alone does not carry.
float YAngle(const Vector3& from, const Vector3& to) {
    return math::EulerAngles(math::FromToRotation(from, to)).y;
}
// Drops the height, so hit tests built on GroundDistance ignore how far apart two objects are
// vertically.
Vector3 Ground(const Vector3& v) { return {v.x, 0, v.z}; }
float GroundDistance(const Vector3& a, const Vector3& b) { return math::Distance(Ground(a), Ground(b)); }
Vector3 RotateAboutUp(const Vector3& v, float degrees) { return math::AngleAxis(degrees, math::kUp) * v; }

}  // namespace

// ---- random

float FunctionManager::ChooseAt(std::span<const float> probs, float u) { return ChooseIndex(probs, u); }
double FunctionManager::ChooseAt(std::span<const double> probs, double u) { return ChooseIndex(probs, u); }

float FunctionManager::Choose(std::span<const float> probs) { return ChooseIndex(probs, platform::Random::value()); }

double FunctionManager::Choose(std::span<const double> probs) {
    // The random number is drawn as a float and widened, so the double version has no finer steps
    // than the float one.
    return ChooseIndex(probs, static_cast<double>(platform::Random::value()));
}

// Draws indices without repeats by setting each drawn weight to zero in a copy. This holds while
// positive weights remain; after that ChooseIndex falls back to the last index, so weights 1, 1
// with a count of 3 give 1 as the third entry. A negative count gives an empty list.
std::vector<float> FunctionManager::NoOverlapChoose(const std::vector<float>& listProbs, int iChooseCount) {
    std::vector<float> copy = listProbs;
    std::vector<float> result(static_cast<size_t>(std::max(iChooseCount, 0)));
    for (float& slot : result) {
        float x = Choose(copy);
        slot = x;
        // An empty weight list yields -1 for every slot, which must not be used as an index.
        if (x >= 0) copy[static_cast<size_t>(x)] = 0;
    }
    return result;
}

std::vector<int32_t> FunctionManager::Mix(int32_t iFirstNo, int32_t iCount, int32_t iGap) {
    std::vector<int32_t> values;
    // Start 10, count 3 and gap 5 build 10, 15, 20 before the shuffle; a count of zero or less
    // gives an empty list.
    for (int32_t i = 0; i < iCount; ++i) values.push_back(iFirstNo + i * iGap);
    return Mix(values);
}

std::vector<int32_t> FunctionManager::Mix(const std::vector<int32_t>& probs) {
    std::vector<int32_t> rest = probs;
    std::vector<int32_t> result;
    result.reserve(rest.size());
    // Draws one random element at a time from what is left, so values that occur twice in the
    // input occur twice in the result. Erasing shifts the tail, so the cost grows with the square
    // of the length.
    while (!rest.empty()) {
        int j = platform::Random::Range(0, static_cast<int>(rest.size()));
        result.push_back(rest[static_cast<size_t>(j)]);
        rest.erase(rest.begin() + j);
    }
    return result;
}

// min and max bound the scale of a random point in the unit sphere, not its distance, which can be
// below min.
Vector3 FunctionManager::RandomRange(float min, float max, int iZeroPoint) {
    Vector3 p = platform::Random::insideUnitSphere();
    p *= platform::Random::Range(min, max);
    // 0, 1 or 2 flattens x, y or z; any other value keeps all three axes.
    if (iZeroPoint >= 0 && iZeroPoint <= 2) p[iZeroPoint] = 0;
    return p;
}

// ---- curves

Vector3 FunctionManager::BezierCurve(float t, const Vector3& p0, const Vector3& p1) { return (1 - t) * p0 + t * p1; }

// Blends neighbouring points and then blends the results, which gives the curve without writing
// out its polynomial. With t 0.5 and points 0, 10, 0 the first blends are 5 and 5, so the result
// is 5. t is not clamped; values outside 0 to 1 run past the end points.
Vector3 FunctionManager::BezierCurve(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    return BezierCurve(t, BezierCurve(t, p0, p1), BezierCurve(t, p1, p2));
}

Vector3 FunctionManager::BezierCurve(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                     const Vector3& p3) {
    return BezierCurve(t, BezierCurve(t, p0, p1), BezierCurve(t, p1, p2), BezierCurve(t, p2, p3));
}

// ---- angles

Vector3 FunctionManager::AngleToDirection(const Vector3& vec3Dir, const Vector3& vec3AxisAngle) {
    return math::Euler(vec3AxisAngle) * vec3Dir;
}

int32_t FunctionManager::PointDirectionCheck(const platform::Transform* trans, const Vector3& vec3CheckTarget) {
    // The target is moved into the transform's local space, where the sign of x tells the side: 1
    // for positive x, -1 for negative, 0 exactly between.
    float x = trans->InverseTransformPoint(vec3CheckTarget).x;
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}

float FunctionManager::CalculateAngleXZ(const Vector3& vStartPos, const Vector3& vEndDirPos) {
    return YAngle(math::kForward, math::Normalized(vEndDirPos - vStartPos));
}

float FunctionManager::CalculateAngleAxisXZ(const Vector3& vAxisDir, const Vector3& vDir) { return YAngle(vAxisDir, vDir); }

float FunctionManager::CalculateAngleAxisXZ(const Vector3& vAxisDir, const Vector3& vStartPos,
                                            const Vector3& vEndDirPos) {
    return YAngle(vAxisDir, math::Normalized(vEndDirPos - vStartPos));
}

float FunctionManager::CalculateAngle(const Vector3& vStartPos, const Vector3& vEndDirPos) {
    // Measured from kUp, whereas GetAngle measures from the +x axis, so the two results are not
    // interchangeable.
    return ZAngle(math::kUp, vEndDirPos - vStartPos);
}

float FunctionManager::CalculateAngleAxis(const Vector3& vAxisDir, const Vector3& vStartPos,
                                          const Vector3& vEndDirPos) {
    return ZAngle(vAxisDir, vEndDirPos - vStartPos);
}

float FunctionManager::CalculateAngleAxis(const Vector3& vAxisDir, const Vector3& vTargetDir) {
    return ZAngle(vAxisDir, vTargetDir);
}

float FunctionManager::GetAngleXZ(const Vector3& vStart, const Vector3& vEnd) {
    // Degrees from the +x axis towards +z, between -180 and 180: an offset of 1 in x and 1 in z
    // gives 45. CalculateAngleXZ starts from kForward instead.
    return std::atan2(vEnd.z - vStart.z, vEnd.x - vStart.x) * 57.29578f;
}

float FunctionManager::GetAngle(const Vector3& vStart, const Vector3& vEnd) {
    return std::atan2(vEnd.y - vStart.y, vEnd.x - vStart.x) * 57.29578f;
}

// ---- intersections and hit tests

Vector2 FunctionManager::CrossPoint_Vec2(const Vector2& A1, const Vector2& A2, const Vector2& B1, const Vector2& B2) {
    // Treats both pairs as endless lines, not segments. A vertical line has no slope, so it is
    // flagged here and solved apart; two equal points also count as vertical.
    const bool aVertical = A1.x == A2.x;
    const bool bVertical = B1.x == B2.x;
    const float a = aVertical ? 0 : (A2.y - A1.y) / (A2.x - A1.x);
    const float ca = aVertical ? 0 : A1.y - a * A1.x;
    const float b = bVertical ? 0 : (B2.y - B1.y) / (B2.x - B1.x);
    const float cb = bVertical ? 0 : B1.y - b * B1.x;
    // (-1, -1) is the marker for no crossing, which CrossPoint_Vec3 tests for.
    if (aVertical && bVertical) return {-1, -1};
    if (aVertical) return {A1.x, cb + b * A1.x};
    if (bVertical) return {B1.x, ca + a * B1.x};
    // Parallel lines never cross: the same marker rather than a division by zero.
    if (a == b) return {-1, -1};
    // Sets both line equations equal. For (0,0)-(2,2) the slope is 1 and the offset 0, for
    // (0,2)-(2,0) they are -1 and 2, so x is 2 / 2 = 1 and y is 1.
    const float x = -(ca - cb) / (a - b);
    return {x, ca + a * x};
}

Vector3 FunctionManager::CrossPoint_Vec3(const Vector3& A1, const Vector3& A2, const Vector3& B1, const Vector3& B2) {
    Vector2 p = CrossPoint_Vec2({A1.x, A1.z}, {A2.x, A2.z}, {B1.x, B1.z}, {B2.x, B2.z});
    // The second component of the 2D result is z. Crossings are returned with y 0, so a y of -1
    // identifies the marker.
    if (p == Vector2{-1, -1}) return {-1, -1, 0};
    return {p.x, 0, p.y};
}

bool FunctionManager::ColCheck_Sphere_Sphere(const Vector3& vec3Pos1, const Vector3& vec3Pos2, float fRadius1,
                                             float fRadius2) {
    // Touching counts as a hit: radii 1 and 2 at a distance of 3 return true.
    return GroundDistance(vec3Pos1, vec3Pos2) <= fRadius1 + fRadius2;
}

bool FunctionManager::ColCheck_Sphere_Point(const Vector3& vec3Point, const Vector3& vec3SpherePos, float fRange) {
    return GroundDistance(vec3Point, vec3SpherePos) <= fRange;
}

bool FunctionManager::GetDistanceCheck(const Vector3& vec3A, float fRangeA, const Vector3& vec3B, float fRangeB,
                                       float fCheckDis) {
    // Each point is moved towards the other by its own range, and the gap between them is
    // compared. Points 10 apart with ranges 3 and 4 leave 3, which passes for a limit of 4 but not
    // for 3. Height counts here.
    Vector3 d = math::Normalized(vec3B - vec3A);
    return math::Distance(vec3A + d * fRangeA, vec3B - d * fRangeB) < fCheckDis;
}

bool FunctionManager::SectorColCheck(const Vector3& vec3TargetPoint, const Vector3& vec3SectorPoint,
                                     const Vector3& vec3SetorDir, float fRadius, float fRangeAngle) {
    Vector3 v = vec3TargetPoint - vec3SectorPoint;
    if (math::Magnitude(v) > fRadius) return false;
    // Comparing cosines avoids computing the angle. fRangeAngle is the full opening: 90 gives cos
    // 45, about 0.71, and a target 30 degrees off has about 0.87 and is inside. vec3SetorDir must
    // have length 1 for this to hold.
    return std::cos(fRangeAngle * 0.5f * math::kDeg2Rad) < glm::dot(math::Normalized(v), vec3SetorDir);
}

bool FunctionManager::SectorColCheck(const Vector3& vec3TargetPoint, float fTargetRadius,
                                     const platform::Transform* transSector, const Vector3& vec3SetorDir,
                                     float fRadius, float fRangeAngle) {
    const Vector3 P = transSector->position();
    // C is the point of the target's circle nearest to the sector's origin; if even that lies
    // beyond fRadius, nothing else can be in reach.
    const Vector3 C = vec3TargetPoint - math::Normalized(vec3TargetPoint - P) * fTargetRadius;
    const Vector3 V = C - P;
    if (math::Magnitude(V) > fRadius) return false;
    if (std::cos(fRangeAngle * 0.5f * math::kDeg2Rad) < glm::dot(math::Normalized(V), vec3SetorDir)) return true;
    // C is outside the opening, but the circle may still overlap the nearer edge. The side comes
    // from the transform's own x axis, so vec3SetorDir is expected to agree with its forward
    // direction.
    const int side = PointDirectionCheck(transSector, C);
    if (side == 0) return true;
    // E runs along the edge on that side, and N stands at a right angle to it, pointing out of the
    // sector.
    const Vector3 E = RotateAboutUp(vec3SetorDir, fRangeAngle * 0.5f * static_cast<float>(side));
    const Vector3 N = RotateAboutUp(E, 90.0f * static_cast<float>(side));
    // Crossing the line through C along N with the edge line gives X, the foot of the
    // perpendicular, so its distance from C is the distance to the edge.
    const Vector3 X = CrossPoint_Vec3(C, C - N * fRadius, P + E * fRadius, P);
    return GroundDistance(X, C) <= fTargetRadius;
}

bool FunctionManager::ColCheck_Rect_Circle(const Vector3& vec3Pos, const Vector3& vec3DirForward, float fWidth,
                                           float fHeight, const Vector3& vec3CirclePos, float fRadius) {
    const Vector3& P = vec3Pos;
    const Vector3 dir = math::Normalized(vec3CirclePos - P);
    // Instead of turning the rectangle, its angle to the circle is applied to kForward. Q is the
    // circle's centre as seen from an unrotated rectangle: a circle 5 units ahead lands 5 units
    // along kForward.
    const float theta = CalculateAngleAxisXZ(vec3DirForward, dir);
    const Vector3 Q = P + RotateAboutUp(math::kForward, theta) * math::Distance(P, vec3CirclePos);
    // fWidth and fHeight are half sizes, measured from the centre to each side.
    const bool withinX = Q.x >= P.x - fWidth && Q.x <= P.x + fWidth;
    const bool withinZ = Q.z >= P.z - fHeight && Q.z <= P.z + fHeight;
    // Level with a side, the circle hits if its centre is inside the rectangle grown by fRadius.
    // With half sizes 2 and 1 and radius 0.5, an offset of x 1, z 1.4 hits and z 1.6 misses.
    if (withinX || withinZ) {
        return Q.x >= P.x - fWidth - fRadius && Q.x <= P.x + fWidth + fRadius && Q.z >= P.z - fHeight - fRadius &&
               Q.z <= P.z + fHeight + fRadius;
    }
    // Diagonally off a corner the grown rectangle would accept too much, so the corner distance
    // decides: for the same sizes, x 2.4, z 1.4 is about 0.57 from the corner and misses.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // Taking the height from Q keeps it out of the distance.
            const Vector3 corner{P.x + sx * fWidth, Q.y, P.z + sz * fHeight};
            if (math::Distance(corner, Q) <= fRadius) return true;
        }
    return false;
}

}  // namespace qm

// [SECTION] diagnostics

namespace qm {

// Replaces {0}, {1} and so on with the argument of that number: "{0} of {1}" with "3" and "7"
// gives "3 of 7". Inserted text is not scanned again, so braces inside an argument stay as they
// are.
std::string FunctionManager::FormatIndexed(std::string_view format, std::initializer_list<std::string> args) {
    std::string out;
    const std::string* argv = args.begin();
    const size_t argc = args.size();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t close = format.find('}', i + 1);
            size_t index = 0;
            // Requires at least one character between the braces, so "{}" is kept as plain text.
            bool digits = close != std::string_view::npos && close > i + 1;
            for (size_t k = i + 1; digits && k < close; ++k) {
                if (format[k] < '0' || format[k] > '9') digits = false;
                else index = index * 10 + static_cast<size_t>(format[k] - '0');
            }
            // A number without a matching argument leaves its placeholder visible in the output.
            if (digits && index < argc) {
                out += argv[index];
                i = close;
                continue;
            }
        }
        // Only the brace is copied and the scan resumes right behind it, so "{{0}}" with "x"
        // becomes "{x}".
        out += format[i];
    }
    return out;
}

// The text is passed as an argument, not as the format, so braces left in it are not interpreted
// by the logger.
void FunctionManager::WriteLog(bool error, std::string_view text) {
    if (error)
        platform::LogError("{}", text);
    else
        platform::LogInfo("{}", text);
}

}  // namespace qm
