// Writes small UGRID netCDF files for the tests through the netCDF C library, in the
// layouts, types and file formats that other tools write.
#pragma once

#include <netcdf.h>

#include <cmath>

#include <string>
#include <vector>

namespace testsupport {

// Describes one file for WriteUgrid. The defaults give a classic-format file with an NC_INT face
// table, start index 0, a -1 fill and a topology variable that carries cf_role.
struct UgridSpec {
    // x and y give one entry per node and set the node dimension. When depth is not empty it is
    // written over that same dimension, so it needs x.size() entries.
    std::vector<double> x, y, depth; // depth positive down; empty for none
    // Flattened face by face. The face count is faces.size() / maxNodes, so with maxNodes 3, seven
    // entries make two faces and the seventh entry is never written. Any negative entry is
    // padding.
    std::vector<int> faces;          // maxNodes per face, fill -1
    int maxNodes = 3;
    // Written as start_index on both the face table and the boundary table. The indices in faces
    // and edges are written exactly as given and are not shifted by this value.
    int startIndex = 0;
    // Node pairs, giving edges.size() / 2 boundary edges. When this is empty, no boundary
    // dimension or variable is defined.
    std::vector<int> edges;     // two per boundary edge
    // Needs one code per boundary edge. It is written only when edges is not empty.
    std::vector<int> edgeCodes; // one per edge; empty for none
    // Written as flag_meanings exactly as given, and only when flagValues is not empty.
    std::string flagMeanings;   // for codes 2, 3, ...
    std::vector<int> flagValues;
    bool flagValuesAsText = false; // flag_values = "0 1"
    // A nonzero code, or a non-empty crsText, creates the crs variable.
    int epsg = 0;
    // When false, only cf_role is left off Mesh2; its other topology attributes are still written.
    bool topology = true;

    // OR'ed into the create mode together with NC_CLOBBER.
    int format = 0; // 0 classic, NC_64BIT_OFFSET or NC_NETCDF4
    // The face table: its type (NC_INT, NC_INT64, NC_UINT, NC_DOUBLE with NaN as fill), the
    // older (nodes, faces) layout, and whether face_dimension says so.
    nc_type faceType = NC_INT;
    // When true, the face table's dimensions are (nMaxMesh2_face_nodes, nMesh2_face), and the data
    // is reordered to match.
    bool transposed = false;
    bool faceDimensionAttribute = false;
    // When true, start_index on the face table is written as NC_FLOAT instead of NC_INT.
    bool startIndexAsFloat = false;
    // Has no effect when faceType is NC_DOUBLE, because that table marks its padding with NaN and
    // gets no _FillValue.
    bool faceFillAttribute = true;
    bool hasFaces = true;   // the topology names a face table
    // Defines a scalar "network" topology with topology_dimension 1 and a two-entry node
    // dimension. Both come before the Mesh2 definitions in the file.
    bool network1d = false; // a 1D topology written first
    // Coordinates: which node_coordinates lists first, and what they say they are.
    bool yFirst = false;
    // Any of these left empty means its attribute is not written.
    std::string xStandardName, yStandardName, xUnits, yUnits;
    // The bed level variable.
    std::string depthName = "Mesh2_depth";
    std::string depthStandardName = "sea_floor_depth_below_geoid";
    // When empty, no positive attribute is written.
    std::string positive;
    bool depthOfMesh = true; // mesh and location attributes
    bool depthFill = false;  // _FillValue = depthFillValue
    // Serves as both _FillValue and missing_value. netCDF converts it to depthType when it is
    // written.
    double depthFillValue = -999;
    bool depthMissing = false; // missing_value = depthFillValue
    nc_type depthType = NC_DOUBLE;
    // The projection: the attribute of the crs variable that states it, and which variable
    // names the crs in its grid_mapping ("x", "depth").
    std::string crsAttribute = "epsg_code";
    std::string crsText; // for crs_wkt and the like
    // "depth" puts grid_mapping on the depth variable. Any other value puts it on Mesh2_node_x.
    std::string gridMappingOn = "x";
};

// Creates the file with NC_CLOBBER, so an existing file at the path is overwritten. It returns
// false only when creation or the final close fails, because the result codes of the define and
// put calls in between are not checked. Every variable and attribute is defined before nc_enddef,
// and all data is written after it.
inline bool WriteUgrid(const std::string& path, const UgridSpec& s) {
    int nc = 0;
    if (nc_create(path.c_str(), NC_CLOBBER | s.format, &nc) != NC_NOERR)
        return false;
    // Writes the string's bytes without a terminating null.
    auto text = [nc](int var, const char* name, const std::string& v) {
        nc_put_att_text(nc, var, name, v.size(), v.c_str());
    };
    // de and d2 keep -1 unless boundary edges are given.
    int dn, df, dm, de = -1, d2 = -1;
    if (s.network1d) {
        int dnet, net;
        nc_def_dim(nc, "nNetwork_node", 2, &dnet);
        nc_def_var(nc, "network", NC_INT, 0, nullptr, &net);
        text(net, "cf_role", "mesh_topology");
        const int one = 1;
        nc_put_att_int(nc, net, "topology_dimension", NC_INT, 1, &one);
        text(net, "node_coordinates", "network_x network_y");
    }
    // Integer division drops a trailing partial face.
    const size_t faceCount = s.faces.size() / static_cast<size_t>(s.maxNodes);
    nc_def_dim(nc, "nMesh2_node", s.x.size(), &dn);
    nc_def_dim(nc, "nMesh2_face", faceCount, &df);
    nc_def_dim(nc, "nMaxMesh2_face_nodes", static_cast<size_t>(s.maxNodes), &dm);
    if (!s.edges.empty()) {
        nc_def_dim(nc, "nMesh2_boundary", s.edges.size() / 2, &de);
        nc_def_dim(nc, "Two", 2, &d2);
    }
    int topo, vx, vy, vf, vz = -1, vb = -1, vc = -1, crs = -1;
    // A scalar variable that carries only attributes; no value is ever written to it.
    nc_def_var(nc, "Mesh2", NC_INT, 0, nullptr, &topo);
    if (s.topology)
        text(topo, "cf_role", "mesh_topology");
    const int two = 2;
    nc_put_att_int(nc, topo, "topology_dimension", NC_INT, 1, &two);
    text(topo, "node_coordinates",
         s.yFirst ? "Mesh2_node_y Mesh2_node_x" : "Mesh2_node_x Mesh2_node_y");
    if (s.hasFaces)
        text(topo, "face_node_connectivity", "Mesh2_face_nodes");
    if (s.faceDimensionAttribute)
        text(topo, "face_dimension", "nMesh2_face");
    if (!s.edges.empty())
        text(topo, "boundary_node_connectivity", "Mesh2_boundary_nodes");
    nc_def_var(nc, "Mesh2_node_x", NC_DOUBLE, 1, &dn, &vx);
    nc_def_var(nc, "Mesh2_node_y", NC_DOUBLE, 1, &dn, &vy);
    // Pairs each coordinate variable with its standard name so that one loop writes either name
    // only when it is set.
    const std::pair<int, const std::string*> coordAtts[] = {{vx, &s.xStandardName},
                                                            {vy, &s.yStandardName}};
    for (const auto& [var, sn] : coordAtts)
        if (!sn->empty())
            text(var, "standard_name", *sn);
    if (!s.xUnits.empty())
        text(vx, "units", s.xUnits);
    if (!s.yUnits.empty())
        text(vy, "units", s.yUnits);
    // Swapping the dimensions here is what makes the index arithmetic in the copy loop below
    // necessary.
    const int faceDims[2] = {s.transposed ? dm : df, s.transposed ? df : dm};
    nc_def_var(nc, "Mesh2_face_nodes", s.faceType, 2, faceDims, &vf);
    if (s.faceFillAttribute && s.faceType != NC_DOUBLE) {
        // NC_UINT cannot hold -1, so its fill is 4294967295, the largest 32-bit unsigned value.
        // The fill is passed as long long and converted to faceType when written.
        const long long fill = s.faceType == NC_UINT ? 4294967295LL : -1;
        nc_put_att_longlong(nc, vf, "_FillValue", s.faceType, 1, &fill);
    }
    if (s.startIndexAsFloat) {
        const float start = static_cast<float>(s.startIndex);
        nc_put_att_float(nc, vf, "start_index", NC_FLOAT, 1, &start);
    } else {
        nc_put_att_int(nc, vf, "start_index", NC_INT, 1, &s.startIndex);
    }
    if (!s.depth.empty()) {
        nc_def_var(nc, s.depthName.c_str(), s.depthType, 1, &dn, &vz);
        if (s.depthOfMesh) {
            text(vz, "mesh", "Mesh2");
            text(vz, "location", "node");
        }
        if (!s.depthStandardName.empty())
            text(vz, "standard_name", s.depthStandardName);
        if (!s.positive.empty())
            text(vz, "positive", s.positive);
        if (s.depthFill)
            nc_put_att_double(nc, vz, "_FillValue", s.depthType, 1, &s.depthFillValue);
        if (s.depthMissing)
            nc_put_att_double(nc, vz, "missing_value", s.depthType, 1, &s.depthFillValue);
    }
    if (s.epsg || !s.crsText.empty()) {
        nc_def_var(nc, "crs", NC_INT, 0, nullptr, &crs);
        if (!s.crsText.empty())
            text(crs, s.crsAttribute.c_str(), s.crsText);
        else if (s.crsAttribute == "epsg")
            nc_put_att_int(nc, crs, "epsg", NC_INT, 1, &s.epsg);
        else
            text(crs, s.crsAttribute.c_str(), "EPSG:" + std::to_string(s.epsg));
        // With no depth variable, vz is still -1 at this point.
        text(s.gridMappingOn == "depth" ? vz : vx, "grid_mapping", "crs");
    }
    if (!s.edges.empty()) {
        const int edgeDims[2] = {de, d2};
        nc_def_var(nc, "Mesh2_boundary_nodes", NC_INT, 2, edgeDims, &vb);
        nc_put_att_int(nc, vb, "start_index", NC_INT, 1, &s.startIndex);
        if (!s.edgeCodes.empty()) {
            nc_def_var(nc, "Mesh2_boundary_types", NC_INT, 1, &de, &vc);
            text(vc, "mesh", "Mesh2");
            text(vc, "location", "boundary");
            if (!s.flagValues.empty()) {
                std::string values;
                for (int v : s.flagValues)
                    values += (values.empty() ? "" : " ") + std::to_string(v);
                if (s.flagValuesAsText)
                    text(vc, "flag_values", values);
                else
                    nc_put_att_int(nc, vc, "flag_values", NC_INT, s.flagValues.size(),
                                   s.flagValues.data());
                text(vc, "flag_meanings", s.flagMeanings);
            }
        }
    }
    // Switches to data mode; the put calls below would fail if made before this.
    nc_enddef(nc);
    nc_put_var_double(nc, vx, s.x.data());
    nc_put_var_double(nc, vy, s.y.data());
    // The table is staged as doubles whatever faceType is, and nc_put_var_double converts the
    // values to faceType on write.
    std::vector<double> faces(s.faces.size());
    const size_t m = static_cast<size_t>(s.maxNodes);
    for (size_t f = 0; f < faceCount; ++f)
        for (size_t i = 0; i < m; ++i) {
            const int v = s.faces[f * m + i];
            // With two faces of three nodes each, entry f=1, i=0 goes to index 1 when transposed
            // (0*2+1) and to index 3 otherwise (1*3+0).
            double& out = faces[s.transposed ? i * faceCount + f : f * m + i];
            // Padding becomes NaN in a double table, 4294967295 in an unsigned table and -1 in the
            // other types.
            out = v >= 0                    ? v
                  : s.faceType == NC_DOUBLE ? NAN
                  : s.faceType == NC_UINT   ? 4294967295.0
                                            : -1;
        }
    nc_put_var_double(nc, vf, faces.data());
    // netCDF variable ids start at 0, so -1 marks a variable that was never defined.
    if (vz >= 0)
        nc_put_var_double(nc, vz, s.depth.data());
    if (vb >= 0)
        nc_put_var_int(nc, vb, s.edges.data());
    if (vc >= 0)
        nc_put_var_int(nc, vc, s.edgeCodes.data());
    return nc_close(nc) == NC_NOERR;
}

} // namespace testsupport
