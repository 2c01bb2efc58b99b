#include "mall/ChapterSceneColl.hpp"
