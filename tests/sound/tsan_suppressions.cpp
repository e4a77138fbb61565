// The synthesiser loads its SoundFont on OpenMP threads, which ThreadSanitizer cannot see
// into; what it reports there is the runtime's own bookkeeping.
extern "C" const char* __tsan_default_suppressions() { return "called_from_lib:libgomp.so.1\nrace:libgomp.so.1\n"; }
