/*
 * Converts numbers between the internal value and the text a field shows. The unit group supplies
 * the conversion, an optional printf format controls display, and a closed or open range limits
 * what is accepted. Parse checks typed text against the number kind, the float limits and the
 * bounds, and on refusal fills a user message from the input-message helpers. Declared builds a
 * style from a keyword's declaration, found through its section path. Integer kinds skip both unit
 * conversion and the format in each direction.
 */
#include "ZoEditStyle.h"

#include "fem/UnitUtil.h"
#include "host/SetupAccess.h"
#include "setupeditor/InputMessages.h"
#include "setupeditor/Keywords.h"
#include "setupeditor/ZoSEKivBase.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// One floating conversion with flags, width and precision, and literal text around it:
// anything else could read arguments that are not there.
bool IsSafeFormat(const CString& f) {
    // Walks the text once and counts conversions. "%%" is skipped as a literal. Examples: "%8.3f
    // m" has one conversion and passes; "%.3f %g" has two and fails; "%d" fails because its letter
    // is not one of eEfgG.
    int conversions = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%')
            continue;
        if (i + 1 < f.size() && f[i + 1] == '%') {
            ++i;
            continue;
        }
        ++i;
        // Any run of printf flag characters may follow the '%'.
        while (i < f.size() && std::string("-+ #0").find(f[i]) != std::string::npos)
            ++i;
        size_t digits = 0;
        while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])))
            ++i, ++digits;
        // Width and precision are each limited to two digits, so "%100f" is refused.
        if (digits > 2)
            return false;
        if (i < f.size() && f[i] == '.') {
            ++i;
            digits = 0;
            while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])))
                ++i, ++digits;
            if (digits > 2)
                return false;
        }
        // A '%' at the end of the text, or one followed by any other letter, refuses the whole
        // format.
        if (i >= f.size() || std::string("eEfgG").find(f[i]) == std::string::npos)
            return false;
        ++conversions;
    }
    return conversions == 1;
}

std::string Trimmed(const QString& text) {
    // from_chars accepts neither surrounding whitespace nor a leading '+', so both are removed
    // here; a leading '-' is kept.
    std::string s = text.trimmed().toStdString();
    if (!s.empty() && s[0] == '+')
        s.erase(0, 1);
    return s;
}

bool ParseDouble(const QString& text, double& out) {
    const std::string s = Trimmed(text);
    if (s.empty())
        return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out, std::chars_format::general);
    // The whole text must be consumed, so "1.5x" fails. Out-of-range input returns an error code.
    // isfinite refuses the "inf" and "nan" that the general format would otherwise read.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseInt(const QString& text, long long& out) {
    const std::string s = Trimmed(text);
    if (s.empty())
        return false;
    const char* end = s.data() + s.size();
    // Same whole-text rule for integers, so "1.0" and "12abc" fail. Values beyond long long fail
    // here; the 32-bit limit is checked later in Parse.
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

QString ZoShortestText(double value) {
    char buf[64];
    // to_chars with no format argument writes the shortest text that reads back to the same value.
    // If that fails, the result is empty text.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? QString::fromLatin1(buf, ptr - buf) : QString();
}

QString ZoShortestText(float value) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? QString::fromLatin1(buf, ptr - buf) : QString();
}

CZoEditStyle& CZoEditStyle::SetOvuUnitBaseGroup(long group) {
    m_group = group;
    return *this;
}

CZoEditStyle& CZoEditStyle::SetFormat(const CString& format) {
    // A refused format clears the setting, so Format falls back to the shortest text instead of
    // keeping a previous format.
    m_format = IsSafeFormat(format) ? format : CString();
    return *this;
}

CZoEditStyle& CZoEditStyle::SetRange(double minimum, double maximum) {
    SetMinimum(minimum);
    return SetMaximum(maximum);
}

CZoEditStyle& CZoEditStyle::SetFloatRange() {
    // Narrows only. A missing bound, or one beyond the float limit, is replaced with a closed
    // bound at the limit; a tighter bound already set is kept.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (!m_hasMin || m_min < -kMax)
        SetMinimum(-kMax);
    if (!m_hasMax || m_max > kMax)
        SetMaximum(kMax);
    return *this;
}

CZoEditStyle& CZoEditStyle::SetMinimum(double minimum) {
    // Clears the open flag, so a closed setter called after an open one undoes it. The Open
    // setters call these first and then set their flag.
    m_hasMin = true;
    m_minOpen = false;
    m_min = minimum;
    return *this;
}

CZoEditStyle& CZoEditStyle::SetMaximum(double maximum) {
    m_hasMax = true;
    m_maxOpen = false;
    m_max = maximum;
    return *this;
}

CZoEditStyle& CZoEditStyle::SetMinimumOpen(double minimum) {
    SetMinimum(minimum);
    m_minOpen = true;
    return *this;
}

CZoEditStyle& CZoEditStyle::SetMaximumOpen(double maximum) {
    SetMaximum(maximum);
    m_maxOpen = true;
    return *this;
}

CZoEditStyle CZoEditStyle::Declared(const KeywordEntry& entry) {
    CZoEditStyle s;
    s.SetOvuUnitBaseGroup(entry.unitType);
    // The float range is applied after the declared bounds, so a declared bound tighter than the
    // float limit survives.
    const KeywordBounds b = ParseKeywordRange(entry.range);
    if (b.minimum)
        b.minimumOpen ? s.SetMinimumOpen(*b.minimum) : s.SetMinimum(*b.minimum);
    if (b.maximum)
        b.maximumOpen ? s.SetMaximumOpen(*b.maximum) : s.SetMaximum(*b.maximum);
    if (entry.type == KeywordType::Float)
        s.SetFloatRange();
    return s;
}

CZoEditStyle CZoEditStyle::Declared(const CZoSEKivBase* node, const char* keyword) {
    std::string path = keyword;
    // Walks from the node up through its parents, prepending the name of each section that has a
    // name pattern. For example, keyword "Rate" in section "B" nested in "A" becomes "A/B/Rate".
    for (const CZoSEKivBase* n = node; n; n = n->GetParent())
        if (!n->GetSectionNamePattern().empty())
            path = n->GetSectionName() + "/" + path;
    const KeywordEntry* entry = setupaccess::FindDeclaration(path);
    return entry ? Declared(*entry) : CZoEditStyle();
}

double CZoEditStyle::ToShown(double internal) const {
    // Group 0 means no unit, so the value passes through unchanged; ToInternal below follows the
    // same rule.
    return m_group ? ToUserUnit(m_group, internal) : internal;
}

double CZoEditStyle::ToInternal(double shown) const {
    return m_group ? FromUserUnit(m_group, shown) : shown;
}

CString CZoEditStyle::UnitName() const {
    return m_group ? CUnitUtil::GetUnitName(CUnitUtil::GetUserUnit(m_group)) : CString();
}

CString CZoEditStyle::ToolTip() const { return m_group ? CUnitUtil::GetItemToolTip(m_group) : CString(); }

QString CZoEditStyle::Format(double internal, ZoNumberKind kind) const {
    // Integers are rounded to the nearest whole number and shown with no unit conversion and no
    // format; Parse reads them back the same way.
    if (kind == ZoNumberKind::Int)
        return QString::number(static_cast<long long>(std::llround(internal)));
    const double shown = ToShown(internal);
    if (!m_format.empty() && std::isfinite(shown)) {
        char buf[512];
        std::snprintf(buf, sizeof buf, m_format.c_str(), shown);
        return QString::fromUtf8(buf);
    }
    // A Float kind is narrowed to float first, so 0.1 shows as "0.1" rather than the double's
    // longer text.
    return kind == ZoNumberKind::Float ? ZoShortestText(static_cast<float>(shown))
                                       : ZoShortestText(shown);
}

bool CZoEditStyle::Parse(const QString& text, ZoNumberKind kind, double& internal,
                         QString& message) const {
    const bool isInt = kind == ZoNumberKind::Int;
    const InputKind input = isInt ? InputKind::Integer : InputKind::Number;
    double value = 0.0;
    if (isInt) {
        long long n = 0;
        if (!ParseInt(text, n)) {
            message = QString::fromStdString(InputNotOfKind(input));
            return false;
        }
        value = static_cast<double>(n);
    } else {
        double shown = 0.0;
        if (!ParseDouble(text, shown)) {
            message = QString::fromStdString(InputNotOfKind(input));
            return false;
        }
        // The value is converted to the internal unit before any check, so the float limit and all
        // bounds are compared in internal units.
        value = ToInternal(shown);
        if (kind == ZoNumberKind::Float &&
            std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
            message = QString::fromStdString(InputTooLarge());
            return false;
        }
    }
    // An integer field holds a 32-bit integer whatever its own range says.
    const bool hasMin = m_hasMin || isInt;
    const bool hasMax = m_hasMax || isInt;
    // Example: an integer field declared 0..1e10 gets a maximum of INT_MAX, and one with no
    // minimum gets INT_MIN.
    const double minimum = isInt ? std::max(m_hasMin ? m_min : INT_MIN, double(INT_MIN)) : m_min;
    const double maximum = isInt ? std::min(m_hasMax ? m_max : INT_MAX, double(INT_MAX)) : m_max;
    // Open bounds compare against the stored bound itself. For example, with SetMinimumOpen(0),
    // "0" is refused and "0.001" is accepted.
    if (m_minOpen && !(value > m_min)) {
        message = QString::fromStdString(InputNotAbove(input, isInt ? m_min : ToShown(m_min), UnitName()));
        return false;
    }
    if (m_maxOpen && !(value < m_max)) {
        message = QString::fromStdString(InputNotBelow(input, isInt ? m_max : ToShown(m_max), UnitName()));
        return false;
    }
    const bool low = hasMin && value < minimum;
    const bool high = hasMax && value > maximum;
    if (low || high) {
        // Bounds are shown as the user reads them: in the user's unit.
        auto bound = [&](bool has, double b) {
            // Only bounds that are present appear in the message, each converted to the user's
            // unit unless the field is an integer.
            return has ? std::optional<double>(isInt ? b : ToShown(b)) : std::nullopt;
        };
        message = QString::fromStdString(
            InputOutOfRange(input, bound(hasMin, minimum), bound(hasMax, maximum), UnitName()));
        return false;
    }
    internal = value;
    return true;
}
