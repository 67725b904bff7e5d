#include "model/Planted.h"
#include "variants/Table.h"
