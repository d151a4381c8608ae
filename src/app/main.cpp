// The slingparty executable; the engine's command line and frame loop come with the engine core.
int main() { return 0; }
