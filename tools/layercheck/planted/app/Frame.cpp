#include "app/Frame.h"
#include "platform/Text.h"
