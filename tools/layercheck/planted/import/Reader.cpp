#include "model/Planted.h"
