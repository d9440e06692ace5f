#include "app/lesson.h"

// The program takes no command line and ignores what it is given.
int main(int, char **)
{
    return lessonMain();
}
