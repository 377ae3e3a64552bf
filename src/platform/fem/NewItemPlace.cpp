#include "NewItemPlace.h"

#include "DomainKiv.h"
#include "mesh/MeshInterior.h"

bool PlaceOfNewItem(const CDomainKiv* domain, NewItemPlace* place) {
    if (!domain || !domain->MeshExist())
        return false;
    const MeshInfo box = domain->GetMeshInfo();
    place->x = (box.xMin + box.xMax) / 2;
    place->y = (box.yMin + box.yMax) / 2;
    place->z = (box.zMin + box.zMax) / 2;
    // Only a mesh already read: items are made while a setup is read, which must not read the
    // mesh.
    if (const auto inside = PointInsideMeshOnce(domain->Mesh())) {
        place->x = inside->first;
        place->y = inside->second;
    }
    return true;
}
