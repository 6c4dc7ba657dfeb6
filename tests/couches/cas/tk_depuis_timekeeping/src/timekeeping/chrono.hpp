#pragma once
#include "tk/interp.hpp"
