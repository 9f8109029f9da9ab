#pragma once
#include "core/database/Persistence.h"
