#include "grid/B.h"
#include "A.h"
#include "platform/Text.h"
