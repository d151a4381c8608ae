// The browser's window layer: how many pixels the canvas draws. SDL sizes the canvas's backing
// store as its size on the page times the device pixel ratio, which it reads through this one
// function of Emscripten's; given here in place of Emscripten's own, it caps the ratio so that a
// phone at a ratio of 3 (over 3 million pixels, nine times the work of ratio 1) draws about 1.5
// million at most: 2.1× on a 390 × 844 phone, less on bigger screens, never more than the
// device's own ratio. SDL reads it again on every resize, and works out the drawable size and
// the pointer's pixels from it, so the screen size, the pointer and the picture stay in the
// same units and the canvas keeps its shape on the page.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    var maxPixels = 1.5e6;
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    var canvas = Module['canvas'];
    if (canvas) {
      var box = canvas.getBoundingClientRect();
      if (box.width > 0 && box.height > 0) ratio = Math.min(ratio, Math.sqrt(maxPixels / (box.width * box.height)));
    }
    return ratio;
  },
});
