#pragma once
class FormHost;

// Registers every screen of the program with the host; the program and the road test share it.
void RegisterProgramForms(FormHost& host);
