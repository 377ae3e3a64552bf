/*
 * Holds the wave field's settings in a setup node and reads, writes, defaults and describes them
 * as keywords. The format and the three constants come first, then the data file's name, item
 * numbers and item names kept in the child CMTWaveFieldFile, then the soft-start fields.
 * WriteData, ReadData and DescribeKeywords walk these groups in the same order. The node registers
 * itself with the root under a fixed key, so that WaveFieldSection can find it from any other
 * node.
 */
#include "MTWaveFieldKiv.h"

#include "MTWaveFieldFile.h"
#include "paramfile/Kiv.h"
#include "setupeditor/KivFields.h"

#include <iterator>

namespace {
const char* const kKey = "MTWaveField";

const KeywordDecl kFileName{"file_name", KeywordType::FileName, "''", "Data file of the wave field: a time series, or a field varying in time and over the domain"};
// Item i of the file (1 to 3) under these keywords.
const KeywordDecl kItemNumbers[] = {
    {"item_number_for_wave_height", KeywordType::Int, "1", "Item of the data file that holds the wave height"},
    {"item_number_for_wave_period", KeywordType::Int, "2", "Item of the data file that holds the wave period"},
    {"item_number_for_wave_direction", KeywordType::Int, "3", "Item of the data file that holds the wave direction"},
};
const KeywordDecl kItemNames[] = {
    {"item_name_for_wave_height", KeywordType::String, "\"\"", "Name of the file's item for the wave height"},
    {"item_name_for_wave_period", KeywordType::String, "\"\"", "Name of the file's item for the wave period"},
    {"item_name_for_wave_direction", KeywordType::String, "\"\"", "Name of the file's item for the wave direction"},
};
// Ties both keyword tables to the file's item count, so indexing them with i - 1 for i up to
// kItems stays inside them.
static_assert(std::size(kItemNumbers) == CMTWaveFieldFile::kItems);
static_assert(std::size(kItemNames) == CMTWaveFieldFile::kItems);
}  // namespace

// Field tables for the keywords stored in the node itself. The file's keywords, which sit between
// the two tables, are handled by hand because they live in the child.
struct WaveFieldFields {
    using F = KivField<CMTWaveFieldKiv>;
    using K = CMTWaveFieldKiv;
    // Before the file's keywords.
    static inline const F kHead[] = {
        F::Int("format", &K::m_format, 0).Choices("0 Constant, 1 Varying in time, constant in domain, 2 Varying in time and domain (as stored; its file is not checked), 3 Varying in time and domain").Doc("Whether height, period and direction are constants or come from a data file, and how the file varies"),
        F::DoubleAsFloat("wave_height", &K::m_height, 1.0).Unit(100084).Doc("Wave height where the format is constant"),
        F::DoubleAsFloat("wave_period", &K::m_period, 3.0).Unit(100085).Doc("Wave period where the format is constant"),
        F::DoubleAsFloat("wave_direction", &K::m_direction, 180.0).Unit(100407).Doc("Wave direction where the format is constant"),
    };
    // After them.
    static inline const F kTail[] = {
        F::Int("type_of_soft_start", &K::m_softType, 2).Doc("Shape of the soft start of the waves; no form edits it, it is written back as read"),
        F::DoubleAsFloat("soft_time_interval", &K::m_softInterval, 0.0).Unit(100290).Doc("Time over which the wave forcing from the data file is brought in at the start"),
    };
};

CMTWaveFieldKiv::CMTWaveFieldKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("Wave field data", "WAVE_FIELD", parent) {
    GetRoot()->RegisterImportantNode(this, kKey);
    // The child has to exist before SetDefault, which defaults it as well.
    m_file = new CMTWaveFieldFile(this);
    AddChild(m_file);
    SetDefault();
}

CMTWaveFieldKiv::~CMTWaveFieldKiv() {
    // The children are deleted before the key is released.
    DeleteChildren();
    GetRoot()->UnregisterImportantNode(kKey);
}

void CMTWaveFieldKiv::WriteData(void* h) {
    WriteFields(h, *this, WaveFieldFields::kHead);
    kivPut(h, kFileName, m_file->FileName());
    for (int i = 1; i <= CMTWaveFieldFile::kItems; ++i)
        kivPut(h, kItemNumbers[i - 1], m_file->ItemNumber(i));
    for (int i = 1; i <= CMTWaveFieldFile::kItems; ++i)
        kivPut(h, kItemNames[i - 1], m_file->ItemName(i));
    WriteFields(h, *this, WaveFieldFields::kTail);
}

void CMTWaveFieldKiv::ReadData(void* h) {
    ReadFields(h, *this, WaveFieldFields::kHead);
    CString name = m_file->FileName();
    // The current value serves as the default, so a missing keyword leaves the name as it was.
    kivGet(h, kFileName, &name);
    m_file->FileName(name);
    std::vector<int> items(CMTWaveFieldFile::kItems);
    for (int i = 1; i <= CMTWaveFieldFile::kItems; ++i) {
        // An item number of 0 falls back to its position before the keyword is read. For example,
        // with no stored number and no keyword, the period's item becomes 2.
        items[static_cast<std::size_t>(i - 1)] = m_file->ItemNumber(i) ? m_file->ItemNumber(i) : i;
        kivGet(h, kItemNumbers[i - 1], &items[static_cast<std::size_t>(i - 1)]);
    }
    // All three numbers are handed to the file together, after all of them have been read.
    m_file->ItemNumber(items);
    for (int i = 1; i <= CMTWaveFieldFile::kItems; ++i) {
        CString itemName = m_file->ItemName(i);
        kivGet(h, kItemNames[i - 1], &itemName);
        m_file->ItemName(i, itemName);
    }
    ReadFields(h, *this, WaveFieldFields::kTail);
}

void CMTWaveFieldKiv::SetDefault() {
    DefaultFields(*this, WaveFieldFields::kHead);
    DefaultFields(*this, WaveFieldFields::kTail);
    m_file->SetDefault();
}

CMTWaveFieldKiv* WaveFieldSection(const CZoSEKivBase* node) {
    // Looks up the node under the key the constructor registered.
    return GetImportant<CMTWaveFieldKiv>(node, kKey);
}

void CMTWaveFieldKiv::DescribeKeywords(KeywordSink& sink) {
    DescribeFields(sink, WaveFieldFields::kHead);
    sink.Add(kFileName);
    sink.Add(kItemNumbers);
    sink.Add(kItemNames);
    DescribeFields(sink, WaveFieldFields::kTail);
}
