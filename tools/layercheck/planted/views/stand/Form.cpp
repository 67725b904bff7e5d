#include "app/Frame.h"
#include "views/kb/Base.h"
