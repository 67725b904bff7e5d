#include "app/Frame.h"
#include "model/Planted.h"
