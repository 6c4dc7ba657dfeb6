#pragma once
#include "calc/nombre.hpp"
#include "tk/interp.hpp"
