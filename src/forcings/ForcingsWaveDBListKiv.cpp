/*
 * List of wave-database points, one item per combination of the three axes' values, capped at
 * kMaxPoints. ResizeToAxes lays the items out for the current shape and keeps each file with its
 * speed, direction and level, parking the files of points that drop out. Writing and reading use
 * one section per point, named from its indices under the shape the items were last laid out for.
 * Load and LoadSize compare a stored item count with the axes only to warn.
 */
#include "ForcingsWaveDBListKiv.h"

#include "setupeditor/Keywords.h"
#include "ForcingsWaveDBAxisKiv.h"
#include "ForcingsWaveDBFile.h"
#include "paramfile/Kiv.h"

#include <algorithm>
#include <iterator>

namespace {
// One section per point of the database, named by its wind speed, water level and wind
// direction numbers.
const char* const kPoint = "Data_Base_Item_%d_%d_%d";
// Per-point keyword, written inside the point's own section.
const KeywordDecl kFileName{"file_name", KeywordType::FileName, "''", "Wave-field file of the database point", 0, "", "", kPoint};
// Item i of the file (1 to 3) under these keywords.
const KeywordDecl kItemNumbers[] = {
    {"item_number_for_wave_height", KeywordType::Int, "1", "Item of the file for the wave height", 0, "", "", kPoint},
    {"item_number_for_wave_period", KeywordType::Int, "2", "Item of the file for the wave period", 0, "", "", kPoint},
    {"item_number_for_wave_direction", KeywordType::Int, "3", "Item of the file for the wave direction", 0, "", "", kPoint},
};
// The keyword table must have one entry per item number of a file.
static_assert(std::size(kItemNumbers) == CForcingsWaveDBFile::kItems);
}  // namespace

CForcingsWaveDBListKiv::CForcingsWaveDBListKiv(CZoSEKivBase* parent)
    : CZoSEKivListBase("Wave Database", "WAVE_DATABASE", parent),
      m_speed(new CForcingsWaveDBWindSpeedKiv(this)),
      m_direction(new CForcingsWaveDBWindDirectionKiv(this)),
      m_level(new CForcingsWaveDBWaterLevelKiv(this)) {
    AddChild(m_speed);
    AddChild(m_direction);
    AddChild(m_level);
    // Resized after the axes exist, so the list starts with the points of their default counts.
    ResizeToAxes();
}

CForcingsWaveDBListKiv::Shape CForcingsWaveDBListKiv::CurrentShape() const {
    return {m_speed->EffectiveCount(), m_direction->EffectiveCount(), m_level->EffectiveCount()};
}

int CForcingsWaveDBListKiv::PointCount(const Shape& shape) {
    std::int64_t n = 1;
    for (int c : {shape.speeds, shape.directions, shape.levels}) {
        // A negative count counts as 0, giving no points.
        n *= std::max(c, 0);
        // Capping after each product keeps n at most kMaxPoints, so the next multiplication fits
        // in 64 bits; counts 5, 8 and 3 give 40, then 120, capped to 100.
        n = std::min<std::int64_t>(n, kMaxPoints);  // saturates before it could overflow
    }
    return static_cast<int>(n);
}

CForcingsWaveDBListKiv::Point CForcingsWaveDBListKiv::PointOf(int k, const Shape& shape) {
    const std::int64_t levels = std::max(shape.levels, 1);
    const std::int64_t directions = std::max(shape.directions, 1);
    // k below 1 is treated as 1, and a zero count as 1, so there is never a division by zero.
    const std::int64_t index = std::max(k, 1) - 1;
    Point p;
    p.level = static_cast<int>(index % levels) + 1;
    p.direction = static_cast<int>((index / levels) % directions) + 1;
    // Level varies fastest: with 3 directions and 4 levels, k = 7 gives index 6, level 6 % 4 + 1 =
    // 3, direction 6 / 4 % 3 + 1 = 2, speed 6 / 12 + 1 = 1.
    p.speed = static_cast<int>(index / (levels * directions)) + 1;
    return p;
}

CString CForcingsWaveDBListKiv::PointSectionName(const Point& p) {
    // Indices are in the order speed, level, direction, which differs from the Point fields and
    // the map key.
    return FormatString("Data_Base_Item_%d_%d_%d", p.speed, p.level, p.direction);
}

bool CForcingsWaveDBListKiv::AxesValid() const {
    return m_speed->IsValid() && m_direction->IsValid() && m_level->IsValid();
}

void CForcingsWaveDBListKiv::ResizeToAxes() {
    const Shape shape = CurrentShape();
    const int count = PointCount(shape);
    // Nothing changes when both the shape and the item count already fit.
    if (shape == m_shape && count == GetItemCount())
        return;
    // What every point holds now, with what earlier resizes parked.
    std::map<std::tuple<int, int, int>, Chosen> chosen = std::move(m_parked);
    m_parked.clear();
    for (int k = 1; k <= GetItemCount(); ++k) {
        // Old items are decoded with m_shape, the shape they were laid out for, not the new one.
        const Point p = PointOf(k, m_shape);
        const CForcingsWaveDBFile* f = GetItem(k)->File();
        // Current items overwrite any parked entry for the same point.
        chosen[{p.speed, p.direction, p.level}] = {f->FileName(), f->ItemNumber()};
    }
    SetItemCount(count, 1);
    for (int k = 1; k <= count; ++k) {
        const Point p = PointOf(k, shape);
        CForcingsWaveDBFile* f = GetItem(k)->File();
        auto it = chosen.find({p.speed, p.direction, p.level});
        if (it == chosen.end()) {
            f->SetDefault();
            continue;
        }
        f->FileName(it->second.fileName);
        f->ItemNumber(it->second.items);
        // Erasing leaves in chosen only the points the new shape lacks.
        chosen.erase(it);
    }
    // Only points that hold a file are worth keeping.
    for (auto& [point, c] : chosen)
        if (!c.fileName.empty())
            m_parked.emplace(point, std::move(c));
    // m_shape is updated last, since the loops above need the old shape until now.
    m_shape = shape;
}

void CForcingsWaveDBListKiv::Load(void* h) {
    // LoadSize fills m_storedCount only when the section has a count; clearing first keeps one
    // from an earlier load from being checked.
    m_storedCount.reset();
    CZoSEKivListBase::Load(h);
    ResizeToAxes();
    // The axes decide the count; a stored count that differs only warns, on the section it came
    // from.
    if (m_storedCount && *m_storedCount != GetItemCount())
        kivWarn(m_storedCountSection, "ZoSEKivListItemCount",
                FormatString("item count %d does not match the %d points of the axes; the axes "
                             "hold",
                             *m_storedCount, GetItemCount()));
    m_storedCount.reset();
    m_storedCountSection = nullptr;
}

void CForcingsWaveDBListKiv::LoadSize(void* h) {
    if (!kivKeywordByNameNum(h, "ZoSEKivListItemCount", 1))
        return;
    // The current count is the fallback if the read leaves n unset.
    int n = GetItemCount();
    kivGetParam(h, "ZoSEKivListItemCount", &n, 1, 1);
    // Nothing is resized here; the count is kept for the check in Load.
    m_storedCount = n;
    m_storedCountSection = h;
}

void CForcingsWaveDBListKiv::WriteData(void* h) {
    for (int k = 1; k <= GetItemCount(); ++k) {
        const CForcingsWaveDBFile* f = GetItem(k)->File();
        // One section per item, named from its point under m_shape.
        kivAddSection(h, PointSectionName(PointOf(k, m_shape)).c_str());
        kivPut(h, kFileName, f->FileName());
        for (int i = 1; i <= CForcingsWaveDBFile::kItems; ++i)
            kivPut(h, kItemNumbers[i - 1], f->ItemNumber(i));
        kivEndSection(h);
    }
}

void CForcingsWaveDBListKiv::ReadData(void* h) {
    // Parked files are dropped so points absent from the file do not return on a later resize.
    m_parked.clear();  // the file says which points there are
    for (CForcingsWaveDBAxisKiv* axis :
         std::initializer_list<CForcingsWaveDBAxisKiv*>{m_speed, m_direction, m_level})
        if (void* s = kivSectionByNameNum(h, axis->GetSectionName().c_str(), 1))
            axis->ReadData(s);
    // Resizing before the point sections are read gives exactly the items to look for.
    ResizeToAxes();
    // Only the points that have an item: at most kMaxPoints, whatever the counts.
    for (int k = 1; k <= GetItemCount(); ++k) {
        void* s = kivSectionByNameNum(h, PointSectionName(PointOf(k, m_shape)).c_str(), 1);
        if (!s)
            continue;
        CForcingsWaveDBFile* f = GetItem(k)->File();
        // A keyword that is missing keeps the point's own value.
        CString name = f->FileName();
        kivGet(s, kFileName, &name);
        f->FileName(name);
        std::vector<int> items(CForcingsWaveDBFile::kItems);
        for (int i = 1; i <= CForcingsWaveDBFile::kItems; ++i) {
            // The preset is what a missing keyword leaves; an item number of 0 falls back to its
            // position, so the second one becomes 2.
            items[static_cast<std::size_t>(i - 1)] = f->ItemNumber(i) ? f->ItemNumber(i) : i;
            kivGet(s, kItemNumbers[i - 1], &items[static_cast<std::size_t>(i - 1)]);
        }
        f->ItemNumber(items);
    }
}

// Per-point keywords only; each axis describes its own.
void CForcingsWaveDBListKiv::DescribeKeywords(KeywordSink& sink) {
    sink.Add(kFileName);
    sink.Add(kItemNumbers);
}
