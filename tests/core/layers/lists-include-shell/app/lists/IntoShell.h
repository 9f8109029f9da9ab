#pragma once
#include "app/shell/TATL.h"
