#include "certificates/nyomtatvanyok.hpp"
