#include "grid/B.h"
#include "A.h"
