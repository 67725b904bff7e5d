#include "views/stand/Tally.h"
