/*
 * Reads an XYZ point file into x, y and z vectors and one name per point, through
 * datafile::ReadXyz. The outputs are replaced only on success; on failure they keep what they
 * held, and the error text is filled where a pointer is given.
 */
#include "FemEditorUtil.h"

#include "datafile/DataFile.h"

bool CFemEditorUtil::ImportXYZ(const CString& file, std::vector<double>& x, std::vector<double>& y,
                               std::vector<double>& z, std::vector<CString>& names, bool flag) {
    // The overload without an error text passes null, so a failure gives only false.
    return ImportXYZ(file, x, y, z, names, flag, nullptr);
}

bool CFemEditorUtil::ImportXYZ(const CString& file, std::vector<double>& x, std::vector<double>& y,
                               std::vector<double>& z, std::vector<CString>& names, bool,
                               CString* error) {
    datafile::XyzResult r = datafile::ReadXyz(file);
    if (r.error) {
        if (error)
            *error = r.error->ToString();
        return false;
    }
    // Points without a name keep an empty CString, so names always has one entry per point.
    std::vector<CString> ns(r.Size());
    for (std::size_t i = 0; i < ns.size(); ++i)
        if (const std::string_view name = r.Name(i); !name.empty())
            ns[i] = std::string(name);
    x = std::move(r.x);
    y = std::move(r.y);
    z = std::move(r.z);
    names = std::move(ns);
    return true;
}
