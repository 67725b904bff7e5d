#include "model/DataStructs.h"

CTAVRO3DataStructs::CTAVRO3DataStructs() = default;
CTAVRO3DataStructs::~CTAVRO3DataStructs() = default;
