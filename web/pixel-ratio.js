// The canvas's pixels per CSS pixel, as SDL reads it for a window that allows high DPI: enough for
// the game's picture at its design size (540x960) letterboxed in the canvas, never more than the
// screen's own (devicePixelRatio). The engine draws each frame at that size and the browser's
// compositor scales the canvas to the screen; a canvas of the screen's own pixels would leave WebGL
// a full-screen scaled quad a frame, which a software GL (SwiftShader) cannot draw 60 times a
// second. SDL asks again on every resize, so the canvas follows the viewport.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var screen = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
    var canvas = Module["canvas"];
    if (!canvas || !canvas.getBoundingClientRect) return screen;
    var box = canvas.getBoundingClientRect();
    var cssPerDesign = Math.min(box.width / 540, box.height / 960);
    if (!(cssPerDesign > 0)) return screen;
    // A hair over, so that the truncated canvas width is the design width, not one pixel short.
    return Math.min(screen, (1 / cssPerDesign) * (1 + 1e-6));
  },
});
