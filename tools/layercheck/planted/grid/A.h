#pragma once
#include "grid/B.h"
