#include <QString>
#include <platform/Text.h>
#include <views/Module.h>
