// Where a new source or output point goes when the user gives no position.
#pragma once

class CDomainKiv;

struct NewItemPlace {
    double x = 0, y = 0, z = 0;
};

// Inside the mesh, near the centre of its extent, once the mesh's geometry has been read (the
// centre of the extent can lie on land, which would make the new item invalid at once); the
// centre of the extent before that; false without a mesh. z is the middle of the bed levels.
bool PlaceOfNewItem(const CDomainKiv* domain, NewItemPlace* place);
