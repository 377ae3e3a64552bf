/*
 * Turns a mesh read result into a byte string and back. The layout is a start tag, a flag byte,
 * then either the error text or the mesh's texts, arrays, boundaries and notes, then an end tag.
 * Writer appends raw host-order bytes with 64-bit counts before texts and arrays. Reader takes
 * them from a string_view and fails rather than read past its end. Unpacking refuses a bad tag or
 * flag, an out-of-range boundary code, trailing bytes or a mesh whose indices do not fit its
 * nodes. It calls Finish on the mesh before returning it.
 */
#include "MeshTransfer.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

constexpr std::string_view kStart = "MUDMESH1";
constexpr std::string_view kEnd = "END";

class Writer {
public:
    void Raw(const void* p, size_t n) { m_out.append(static_cast<const char*>(p), n); }
    void U64(uint64_t v) { Raw(&v, sizeof v); }
    void Text(const std::string& s) {
        U64(s.size());
        m_out += s;
    }
    // Arrays are copied as raw memory, so both ends need the same element layout and byte order.
    template <class T> void Values(const std::vector<T>& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        U64(v.size());
        if (!v.empty())
            Raw(v.data(), v.size() * sizeof(T));
    }
    std::string Take() { return std::move(m_out); }

private:
    std::string m_out;
};

// Every count is held against the bytes left before anything is sized by it.
class Reader {
public:
    explicit Reader(std::string_view in) : m_in(in) {}
    // On short input nothing is copied or consumed.
    bool Raw(void* p, size_t n) {
        if (n > m_in.size())
            return false;
        std::memcpy(p, m_in.data(), n);
        m_in.remove_prefix(n);
        return true;
    }
    bool Literal(std::string_view s) {
        if (m_in.substr(0, s.size()) != s)
            return false;
        m_in.remove_prefix(s.size());
        return true;
    }
    bool U64(uint64_t& v) { return Raw(&v, sizeof v); }
    bool Text(std::string& s) {
        uint64_t n = 0;
        // The length is held against the bytes left before assign allocates anything.
        if (!U64(n) || n > m_in.size())
            return false;
        s.assign(m_in.data(), static_cast<size_t>(n));
        m_in.remove_prefix(static_cast<size_t>(n));
        return true;
    }
    template <class T> bool Values(std::vector<T>& v) {
        uint64_t n = 0;
        // Dividing the bytes left by sizeof(T) avoids overflowing a product. For example, 100
        // bytes left with an 8-byte T allows at most 12 values.
        if (!U64(n) || n > m_in.size() / sizeof(T))
            return false;
        v.resize(static_cast<size_t>(n));
        // An empty array skips the copy, since its data pointer need not point anywhere.
        return n == 0 || Raw(v.data(), v.size() * sizeof(T));
    }
    bool AtEnd() const { return m_in.empty(); }

private:
    std::string_view m_in;
};

bool HoldsTogether(const CMesh& m) {
    const size_t n = m.x.size();
    // zMissing may be empty or hold one entry per node. A mesh with no nodes or no elements is
    // refused.
    if (n == 0 || m.y.size() != n || m.z.size() != n ||
        (!m.zMissing.empty() && m.zMissing.size() != n) || m.elements.empty())
        return false;
    const auto node = [n](int i) { return i >= 0 && static_cast<size_t>(i) < n; };
    for (const CMesh::Element& e : m.elements) {
        // The fourth slot may be -1 without a node check; every other corner must name an existing
        // node.
        if (!node(e[0]) || !node(e[1]) || !node(e[2]) || (e[3] != -1 && !node(e[3])))
            return false;
        // A repeated corner, as in {4,7,4,-1}, is refused.
        for (int i = 1; i < CMesh::Corners(e); ++i)
            for (int j = 0; j < i; ++j)
                if (e[i] == e[j])
                    return false;
    }
    for (const MeshBoundary& b : m.boundaries)
        for (int i : b.nodes)
            if (!node(i))
                return false;
    return true;
}

} // namespace

std::string PackMeshResult(const MeshReadResult& result) {
    Writer w;
    w.Raw(kStart.data(), kStart.size());
    const CMesh* m = result.mesh.get();
    // 1 marks a mesh and 0 an error text; Unpack refuses any other value.
    const char ok = m ? 1 : 0;
    w.Raw(&ok, 1);
    if (!m) {
        w.Text(result.error);
    } else {
        w.Text(m->topology);
        w.Text(m->projection);
        w.Values(m->x);
        w.Values(m->y);
        w.Values(m->z);
        w.Values(m->zMissing);
        w.Values(m->elements);
        w.U64(m->boundaries.size());
        for (const MeshBoundary& b : m->boundaries) {
            w.Text(b.name);
            // Widened to a fixed 8 bytes whatever the size of int; Unpack checks that it fits back
            // into 32 bits.
            const int64_t code = b.code;
            w.Raw(&code, sizeof code);
            w.Values(b.nodes);
        }
        w.U64(m->notes.size());
        for (const std::string& note : m->notes)
            w.Text(note);
    }
    w.Raw(kEnd.data(), kEnd.size());
    return w.Take();
}

std::optional<MeshReadResult> UnpackMeshResult(std::string_view bytes) {
    Reader r(bytes);
    char ok = 0;
    if (!r.Literal(kStart) || !r.Raw(&ok, 1) || (ok != 0 && ok != 1))
        return std::nullopt;
    MeshReadResult result;
    if (!ok) {
        // An empty error text is refused, so a failed result always carries a message.
        if (!r.Text(result.error) || result.error.empty() || !r.Literal(kEnd) || !r.AtEnd())
            return std::nullopt;
        return result;
    }
    auto mesh = std::make_shared<CMesh>();
    uint64_t count = 0;
    if (!r.Text(mesh->topology) || !r.Text(mesh->projection) || !r.Values(mesh->x) ||
        !r.Values(mesh->y) || !r.Values(mesh->z) || !r.Values(mesh->zMissing) ||
        !r.Values(mesh->elements) || !r.U64(count))
        return std::nullopt;
    // A boundary takes at least its name's length, its code and its node count.
    if (count > bytes.size() / 24)
        return std::nullopt;
    mesh->boundaries.resize(static_cast<size_t>(count));
    for (MeshBoundary& b : mesh->boundaries) {
        int64_t code = 0;
        if (!r.Text(b.name) || !r.Raw(&code, sizeof code) || code < INT32_MIN || code > INT32_MAX ||
            !r.Values(b.nodes))
            return std::nullopt;
        b.code = static_cast<int>(code);
    }
    // Each note takes at least its 8-byte length, hence the bound of bytes/8.
    if (!r.U64(count) || count > bytes.size() / 8)
        return std::nullopt;
    mesh->notes.resize(static_cast<size_t>(count));
    for (std::string& note : mesh->notes)
        if (!r.Text(note))
            return std::nullopt;
    // The structural check runs last, once every field has been read and the end tag and input
    // length confirmed.
    if (!r.Literal(kEnd) || !r.AtEnd() || !HoldsTogether(*mesh))
        return std::nullopt;
    mesh->Finish();
    result.mesh = std::move(mesh);
    return result;
}
