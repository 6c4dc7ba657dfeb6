#pragma once
#include "calc/nombre.hpp"
#include "../app/ecran.hpp"
