// Placeholder; the demo sound generator is written with the sound cues.
int main() { return 0; }
