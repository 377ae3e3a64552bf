/*
 * Builds one fixed table of quantities on first use; each unit in it carries its factor to the
 * quantity's first unit. A separate process-wide map records the unit the user chose for each
 * quantity code. Every lookup by code, name or unit id is a linear scan of the table.
 * CZoUnitConverter turns two unit ids into one factor through the base unit they share. ToUserUnit
 * and FromUserUnit pair a quantity's first registered unit with the user's choice.
 */
#include "UnitUtil.h"

#include <map>

#include <strings.h>

namespace {

// Unit ids are unique across quantities so that a converter needs only the two ids.
std::vector<QuantityInfo> BuildTable() {
    // Ids are handed out in table order: the unit of "No unit" gets 1000 and each later unit gets
    // one more. Inserting or reordering entries therefore shifts the id of every unit after that
    // point.
    int next = 1000;
    auto q = [&](long code, const char* name,
                 std::initializer_list<std::pair<const char*, double>> units) {
        QuantityInfo info{code, name, {}};
        // The unit listed first becomes units.front(), which is the stored unit; its factor of 1.0
        // makes it the base.
        for (const auto& [unitName, toBase] : units)
            info.units.push_back({next++, unitName, toBase});
        return info;
    };
    // Metres per foot; squared for ft^2/s, and used unchanged for ft/s because the time part is
    // the same.
    const double ft = 0.3048;
    return {
        q(-1, "No unit", {{"", 1.0}}),
        q(999, "Undefined", {{"()", 1.0}}),
        q(100000, "Water level", {{"m", 1.0}, {"cm", 0.01}, {"ft", ft}}),
        q(100003, "Wind direction", {{"degree", 1.0}, {"radian", 57.29577951308232}}),
        q(100013, "Fraction", {{"()", 1.0}, {"%", 0.01}}),
        q(100017, "Density", {{"kg/m^3", 1.0}, {"g/cm^3", 1000.0}, {"lb/ft^3", 16.018463373960138}}),
        q(100076, "Mass", {{"kg", 1.0}, {"t", 1000.0}, {"g", 0.001}, {"lb", 0.45359237}}),
        q(100084, "Wave height", {{"m", 1.0}, {"cm", 0.01}, {"ft", ft}}),
        q(100085, "Wave period", {{"s", 1.0}}),
        q(100095, "Wave direction", {{"degree", 1.0}, {"radian", 57.29577951308232}}),
        q(100097, "Significant wave height", {{"m", 1.0}, {"cm", 0.01}, {"ft", ft}}),
        q(100128, "Settling velocity",
          {{"m/s", 1.0}, {"mm/s", 0.001}, {"cm/s", 0.01}, {"m/day", 1.0 / 86400.0}, {"ft/s", ft}}),
        q(100137, "Roughness", {{"m", 1.0}, {"mm", 0.001}, {"cm", 0.01}, {"ft", ft}}),
        q(100144, "Base in viscosity formula", {{"()", 1.0}}),
        q(100152, "Bed shear stress", {{"N/m^2", 1.0}, {"Pa", 1.0}, {"dyn/cm^2", 0.1}}),
        q(100153, "Dispersion coefficient", {{"m^2/s", 1.0}, {"ft^2/s", ft * ft}}),
        q(100157, "Geographical coordinate", {{"degree", 1.0}, {"radian", 57.29577951308232}}),
        q(100183, "Map projection coordinate", {{"m", 1.0}, {"km", 1000.0}, {"ft", ft}}),
        q(100195, "Mass rate", {{"kg/s", 1.0}, {"t/s", 1000.0}, {"t/h", 1000.0 / 3600.0}}),
        q(100272, "Layer thickness", {{"m", 1.0}, {"mm", 0.001}, {"cm", 0.01}, {"ft", ft}}),
        q(100274, "Wind speed", {{"m/s", 1.0}, {"km/h", 1.0 / 3.6}, {"knot", 1852.0 / 3600.0}}),
        q(100280, "Elevation", {{"m", 1.0}, {"cm", 0.01}, {"ft", ft}}),
        q(100290, "Time interval", {{"s", 1.0}, {"min", 60.0}, {"h", 3600.0}, {"day", 86400.0}}),
        q(100324, "Mass per area", {{"kg/m^2", 1.0}, {"g/m^2", 0.001}, {"t/m^2", 1000.0}}),
        q(100370, "Count", {{"()", 1.0}}),
        q(100403, "Concentration",
          {{"kg/m^3", 1.0}, {"g/m^3", 0.001}, {"mg/l", 0.001}, {"g/l", 1.0}}),
        q(100407, "Direction", {{"degree", 1.0}, {"radian", 57.29577951308232}}),
        q(100424, "Transition rate", {{"1/s", 1.0}, {"1/day", 1.0 / 86400.0}}),
        q(100428, "Settling velocity coefficient", {{"()", 1.0}}),
        q(100429, "Erosion coefficient",
          {{"kg/m^2/s", 1.0}, {"g/m^2/s", 0.001}, {"kg/m^2/day", 1.0 / 86400.0}}),
        q(100504, "Mass flux", {{"kg/s", 1.0}, {"t/s", 1000.0}, {"t/h", 1000.0 / 3600.0}}),
        q(100505, "Spill rate", {{"kg/s", 1.0}, {"t/s", 1000.0}, {"t/h", 1000.0 / 3600.0}}),
    };
}

const std::vector<QuantityInfo>& Table() {
    static const std::vector<QuantityInfo> table = BuildTable();
    return table;
}

std::map<long, int>& UserUnits() {
    // Holds only the quantities whose unit has been set; any other quantity falls back to its
    // first registered unit.
    static std::map<long, int> chosen;
    return chosen;
}

const UnitInfo* FindUnit(int id, const QuantityInfo** owner = nullptr) {
    for (const QuantityInfo& q : Table())
        for (const UnitInfo& u : q.units)
            if (u.id == id) {
                // owner, when given, receives the quantity the unit belongs to; the converter
                // compares these to keep units of different quantities apart.
                if (owner)
                    *owner = &q;
                return &u;
            }
    return nullptr;
}

}  // namespace

const std::vector<QuantityInfo>& CUnitUtil::Quantities() { return Table(); }

std::string CUnitUtil::FindNamedUnit(const std::string& quantity, const std::string& unit,
                                     long* type, int* unitId) {
    for (const QuantityInfo& q : Table()) {
        if (strcasecmp(q.name, quantity.c_str()) != 0)
            continue;
        std::string units;
        for (const UnitInfo& u : q.units) {
            // The quantity name matches regardless of ASCII case, but the unit name must match
            // exactly, so "MM/S" is not found for Settling velocity.
            if (unit == u.name) {
                *type = q.code;
                *unitId = u.id;
                return {};
            }
            // Gathers every unit of the quantity for the message, for example "(m/s, mm/s, cm/s,
            // m/day, ft/s)"; a match returns before the list is used.
            units += (units.empty() ? "" : ", ") + std::string(u.name);
        }
        return "'" + unit + "' is not a unit of " + q.name + " (" + units + ")";
    }
    return "no quantity '" + quantity + "'";
}

const QuantityInfo* CUnitUtil::FindQuantity(long type) {
    for (const QuantityInfo& q : Table())
        if (q.code == type)
            return &q;
    return nullptr;
}

int CUnitUtil::GetFirstRegisteredUnit(long type) {
    const QuantityInfo* q = FindQuantity(type);
    // Every quantity in the table has at least one unit, so front() is valid. An unknown code
    // gives 0, which matches no unit id.
    return q ? q->units.front().id : 0;
}

int CUnitUtil::GetUserUnit(long type) {
    auto it = UserUnits().find(type);
    return it != UserUnits().end() ? it->second : GetFirstRegisteredUnit(type);
}

bool CUnitUtil::SetUserUnit(long type, int unit) {
    const QuantityInfo* q = FindQuantity(type);
    if (!q)
        return false;
    for (const UnitInfo& u : q->units)
        if (u.id == unit) {
            // Stored only when the unit belongs to this quantity; otherwise the earlier choice
            // stays.
            UserUnits()[type] = unit;
            return true;
        }
    return false;
}

void CUnitUtil::ResetUserUnits() { UserUnits().clear(); }

CString CUnitUtil::GetUnitName(int unit) {
    const UnitInfo* u = FindUnit(unit);
    return u ? u->name : "";
}

CString CUnitUtil::GetItemToolTip(long type) {
    const QuantityInfo* q = FindQuantity(type);
    if (!q)
        return "";
    const CString unit = GetUnitName(GetUserUnit(type));
    // "No unit" has an empty unit name and gives the bare quantity name; Wave period gives "Wave
    // period [s]".
    return unit.empty() ? CString(q->name) : CString(q->name) + " [" + unit + "]";
}

CZoUnitConverter::CZoUnitConverter(int from, int to) {
    const QuantityInfo* qFrom = nullptr;
    const QuantityInfo* qTo = nullptr;
    const UnitInfo* uFrom = FindUnit(from, &qFrom);
    const UnitInfo* uTo = FindUnit(to, &qTo);
    // Identity for unknown ids, equal ids, and units of different quantities. The m of Water level
    // and the m of Elevation have distinct ids in different quantities, so they convert as
    // identity.
    if (!uFrom || !uTo || from == to || qFrom != qTo)
        return;
    // cm (0.01) to ft (0.3048) gives a factor of 0.01 / 0.3048, about 0.0328, so 100 cm becomes
    // about 3.28 ft; the offset stays 0.
    m_factor = uFrom->toBase / uTo->toBase;
}

double ToUserUnit(long type, double stored) {
    // Settling velocity shown in mm/s: the factor is 1.0 / 0.001 = 1000, so a stored 0.002 m/s is
    // shown as 2.
    return CZoUnitConverter(CUnitUtil::GetFirstRegisteredUnit(type), CUnitUtil::GetUserUnit(type))
        .Convert(stored);
}

double FromUserUnit(long type, double shown) {
    return CZoUnitConverter(CUnitUtil::GetUserUnit(type), CUnitUtil::GetFirstRegisteredUnit(type))
        .Convert(shown);
}
