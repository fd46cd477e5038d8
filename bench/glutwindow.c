/* The start-up peer of the game: the least a GLUT program does before its
 * first frame shows -- open a double-buffered window of the game's size,
 * clear it to a colour and show it.  bench/record.sh times both with
 * bench/firstframe.c. */
#include <GL/freeglut.h>

static void display(void) {
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    glutCreateWindow("glutwindow");
    glutDisplayFunc(display);
    glutMainLoop();
    return 0;
}
