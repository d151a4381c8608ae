// SDL's WebAudio output calls two of Emscripten's own JavaScript helpers from the JavaScript it
// carries inline, where Emscripten's linker cannot see that they are needed. The audio room
// names this function, which brings them in.
mergeInto(LibraryManager.library, {
  sp_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  sp_audio_helpers: function() {},
});
