#pragma once
// FunctionManager: the game's stateless helpers (all static): weighted random choice,
// shuffles, curve points, angles and the hit tests of area attacks; the game clock (server
// time of the last synchronisation plus the monotonic time since), date operations and the
// number texts of gold and gems; diagnostics that write nothing.
//
// Every draw goes through the current World's one generator. A chance p is asked as
// Choose({p, 1 - p}), index 0 meaning the event happens.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "platform/core/DateTime.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Routine.hpp"

namespace platform {
class Text;
class Transform;
}  // namespace platform

namespace qm {

// One number label being animated.
struct RollinData {
    platform::Ref<platform::Text> _txtLabel;
    double _dTarget = 0;
    double _dCurrent = 0;
    bool _bWealth = false;
    std::string _strAddText;
};

class FunctionManager {
public:
    FunctionManager() = delete;

    // ---- random
    // The chosen index, in the weights' floating type: the first i with r < weight[i] after
    // subtracting the weights before it, r = sum × u; the last index when none is (a draw
    // on a boundary belongs to the next weight); -1 for no weights.
    static float Choose(std::span<const float> probs);
    static float Choose(std::initializer_list<float> probs) { return Choose(std::span<const float>(probs.begin(), probs.size())); }
    static double Choose(std::span<const double> probs);
    static double Choose(std::initializer_list<double> probs) { return Choose(std::span<const double>(probs.begin(), probs.size())); }
    // The same rule for a given draw u in [0, 1].
    static float ChooseAt(std::span<const float> probs, float u);
    static double ChooseAt(std::span<const double> probs, double u);
    // iChooseCount indices without repeating one while weights remain; once all are used up
    // the last index repeats.
    static std::vector<float> NoOverlapChoose(const std::vector<float>& listProbs, int iChooseCount);
    // iFirstNo, iFirstNo + iGap, ... (iCount values) in random order.
    static std::vector<int32_t> Mix(int32_t iFirstNo, int32_t iCount, int32_t iGap);
    // The same values in random order; the given list is not changed.
    static std::vector<int32_t> Mix(const std::vector<int32_t>& probs);
    // A point inside the unit sphere scaled by a radius drawn in [min, max], with one coordinate
    // (0 x, 1 y, 2 z; any other value none) set to 0.
    static platform::Vector3 RandomRange(float min, float max, int iZeroPoint);

    // ---- curves
    static platform::Vector3 BezierCurve(float t, const platform::Vector3& p0, const platform::Vector3& p1);
    static platform::Vector3 BezierCurve(float t, const platform::Vector3& p0, const platform::Vector3& p1,
                                         const platform::Vector3& p2);
    static platform::Vector3 BezierCurve(float t, const platform::Vector3& p0, const platform::Vector3& p1,
                                         const platform::Vector3& p2, const platform::Vector3& p3);

    // ---- angles (degrees)
    static platform::Vector3 AngleToDirection(const platform::Vector3& vec3Dir, const platform::Vector3& vec3AxisAngle);
    // 1 when the point lies to the object's right, -1 to its left, 0 ahead or behind.
    static int32_t PointDirectionCheck(const platform::Transform* trans, const platform::Vector3& vec3CheckTarget);
    // Heading from start to end: y angle in [0, 360) from +z.
    static float CalculateAngleXZ(const platform::Vector3& vStartPos, const platform::Vector3& vEndDirPos);
    static float CalculateAngleAxisXZ(const platform::Vector3& vAxisDir, const platform::Vector3& vDir);
    static float CalculateAngleAxisXZ(const platform::Vector3& vAxisDir, const platform::Vector3& vStartPos,
                                      const platform::Vector3& vEndDirPos);
    // Screen-plane angle from start to end: z angle in [0, 360), counter-clockwise from up.
    static float CalculateAngle(const platform::Vector3& vStartPos, const platform::Vector3& vEndDirPos);
    static float CalculateAngleAxis(const platform::Vector3& vAxisDir, const platform::Vector3& vStartPos,
                                    const platform::Vector3& vEndDirPos);
    static float CalculateAngleAxis(const platform::Vector3& vAxisDir, const platform::Vector3& vTargetDir);
    static float GetAngleXZ(const platform::Vector3& vStart, const platform::Vector3& vEnd);
    static float GetAngle(const platform::Vector3& vStart, const platform::Vector3& vEnd);

    // ---- intersections and hit tests (ground plane x/z unless stated)
    // The crossing of two infinite lines; (-1, -1) when both are vertical or they are parallel.
    static platform::Vector2 CrossPoint_Vec2(const platform::Vector2& A1, const platform::Vector2& A2,
                                             const platform::Vector2& B1, const platform::Vector2& B2);
    // The same on x/z, returning (x, 0, z); (-1, -1, 0) for the marker.
    static platform::Vector3 CrossPoint_Vec3(const platform::Vector3& A1, const platform::Vector3& A2,
                                             const platform::Vector3& B1, const platform::Vector3& B2);
    static bool ColCheck_Sphere_Sphere(const platform::Vector3& vec3Pos1, const platform::Vector3& vec3Pos2,
                                       float fRadius1, float fRadius2);
    static bool ColCheck_Sphere_Point(const platform::Vector3& vec3Point, const platform::Vector3& vec3SpherePos,
                                      float fRange);
    // Whether the gap between the rims of two circles is below fCheckDis.
    static bool GetDistanceCheck(const platform::Vector3& vec3A, float fRangeA, const platform::Vector3& vec3B,
                                 float fRangeB, float fCheckDis);
    static bool SectorColCheck(const platform::Vector3& vec3TargetPoint, const platform::Vector3& vec3SectorPoint,
                               const platform::Vector3& vec3SetorDir, float fRadius, float fRangeAngle);
    // A target circle against a sector whose apex is the object's position.
    static bool SectorColCheck(const platform::Vector3& vec3TargetPoint, float fTargetRadius,
                               const platform::Transform* transSector, const platform::Vector3& vec3SetorDir,
                               float fRadius, float fRangeAngle);
    // A circle against a rectangle centred on vec3Pos facing vec3DirForward, fWidth to each side
    // and fHeight to the front and back.
    static bool ColCheck_Rect_Circle(const platform::Vector3& vec3Pos, const platform::Vector3& vec3DirForward,
                                     float fWidth, float fHeight, const platform::Vector3& vec3CirclePos,
                                     float fRadius);

    // ---- clock
    static platform::DateTime _dateTimeLogin;
    static platform::DateTime _dateTimeServer;
    static int64_t _lStartNanoTime;
    static std::vector<RollinData> _listRollingText;

    // False (with an error, keeping the stored time) for a text that is not a date-time.
    static bool SetLoginTime(std::string_view strDateTimeServer);
    static bool TimerStart(std::string_view strDateTimeServer);
    static int64_t GetCurruntProgressedNanoTime();
    // "Now" for every daily, weekly, energy and time-limited rule; never the device's calendar.
    static platform::DateTime GetCurruntDateTime();

    // ---- dates
    static platform::DateTime GetDate_DeleteUnderHour(const platform::DateTime& dateTime);
    // Monday 1 ... Saturday 6, Sunday 7.
    static int32_t GetDayOfWeek(const platform::DateTime& dateTime);
    static int32_t GetWeeks(const platform::DateTime& standardDate, const platform::DateTime& targetDate,
                            bool bMondayStart);
    static std::optional<platform::DateTime> ChangeStringToDateTime(std::string_view text);
    // (stored + fSeconds) - now; zero (with an error) for a text that is not a date-time.
    static platform::TimeSpan GetRemainTime(std::string_view standardTime, float fSeconds);
    static platform::TimeSpan GetRemainTime(const platform::DateTime& standardTime, const platform::DateTime& destTime);
    static bool IsCheckData(const platform::DateTime& start, const platform::DateTime& current,
                            const platform::DateTime& end);
    static bool IsCheckData(std::string_view start, std::string_view current, std::string_view end);
    // now >= stored + iSeconds; false for a text that is not a date-time.
    static bool TimeOverCheck(std::string_view strTime, int32_t iSeconds);
    // Now lies on a later calendar date than the stored time; false for a text that is not a
    // date-time (no day change is granted on bad data).
    static bool TimeOverCheck_Day(std::string_view strTime);

    // ---- formatting
    // "0" for 0, else the amount with group separators every three digits.
    static std::string WealthChange(int64_t amount);
    // Animates the label from dCurrent to dTarget in about 0.1 s; a second call for a label
    // that is rolling updates its entry instead of starting another.
    static void NumberRolling(platform::Text* txtNumber, double dTarget, double dCurrent, bool bWealth,
                              const std::string& strAddText);

    // ---- diagnostics: nothing is written unless a developer turns the switch on, so
    // identifiers and tokens never reach the log of a shipped build.
    static inline bool _bDeveloperLog = false;
    static void Log(std::string_view text) {
        if (_bDeveloperLog) WriteLog(false, text);
    }
    // "{0}", "{1}", ... are replaced by the arguments in order of their index.
    template <typename... A>
    static void LogFormat(std::string_view format, A&&... args) {
        if (_bDeveloperLog) WriteLog(false, FormatIndexed(format, {ArgText(std::forward<A>(args))...}));
    }
    static void LogError(std::string_view text) {
        if (_bDeveloperLog) WriteLog(true, text);
    }
    static std::string FormatIndexed(std::string_view format, std::initializer_list<std::string> args);

    // Back to a fresh app start: the clock, the rolling texts and the developer log switch. The
    // World's teardown does it (GameState).
    static void ResetClock();

private:
    static void WriteLog(bool error, std::string_view text);
    template <typename T>
    static std::string ArgText(T&& v) {
        if constexpr (std::is_convertible_v<T, std::string_view>)
            return std::string(std::string_view(v));
        else
            return fmt::format("{}", std::forward<T>(v));
    }

public:

private:
    static platform::Routine IECount(platform::Ref<platform::Text> label);
    static void ShowRolling(const RollinData& entry);
};

}  // namespace qm
