// What a new number of fractions does to the splits over the fractions (a dredger's weights,
// a bed layer's initial shares): they start again from even shares. A snapshot taken before
// the change tells afterwards which splits lost shares the user had set, so that the reset
// is never silent.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class CZoSEKivBase;

class CFractionSplits {
public:
    struct Reset {
        int dredgers = 0;
        int layers = 0;
    };

    // Remembers the splits under module that are not even.
    explicit CFractionSplits(CZoSEKivBase* module);
    // After the count changed: the dredgers take their even split now (rather than on their
    // page or on saving), and the remembered splits that changed are counted.
    Reset Apply();

private:
    CZoSEKivBase* m_module;
    std::unordered_map<const CZoSEKivBase*, std::vector<double>> m_before;
};

// "The fraction splits of 1 dredger and 3 layers were reset to even shares"; empty when none was.
std::string DescribeSplitsReset(const CFractionSplits::Reset& reset);
