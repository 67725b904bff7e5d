#include "app/Frame.h"
#include "model/Planted.h"
#include "tests/Helper.h"
