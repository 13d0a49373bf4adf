// The collection city's buildings: drawn like every lit mesh.
#include "lit.vert"
