#include "views/Module.h"
