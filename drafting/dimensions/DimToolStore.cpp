// The store shared by the dimension creation tools and the dimension constructors.
#include "drafting/dimensions/DimToolStore.h"

DimToolStore gDimToolStore;
