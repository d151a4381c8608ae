// The browser's sound output: an AudioWorklet that plays what the game's mixer renders. The mixer
// runs on the page's thread, in the wasm; the worklet, on the browser's audio thread, keeps a
// short queue of rendered frames and asks for more whenever the queue runs below its target, so
// a sound started by a touch waits behind no more than that target. When the page's thread was
// too busy to answer in time (the queue ran dry), the target grows a little: the output settles
// on the smallest queue that plays without drop-outs on that device.
//
// The page reaches it as Module.spAudio: `context` (the AudioContext, for the page's own touch
// listener to resume: iOS allows that only inside the touch's handler), `underruns`, `target`
// (frames), and `nextSound()`, for measuring the time from a touch to its sound.
mergeInto(LibraryManager.library, {
  $spAudio: {
    context: null,
    node: null,
    underruns: 0,
    target: 0,
    onSounding: null,
    // Resolves with the page's clock (performance.now(), ms) when the next frame with sound in it
    // leaves the worklet.
    nextSound: function() {
      return new Promise(function(resolve) {
        spAudio.onSounding = resolve;
        if (spAudio.node) spAudio.node.port.postMessage({ arm: true });
      });
    },
  },

  sp_audio_open__deps: ['$spAudio'],
  sp_audio_open: function(rate, frames) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.AudioWorkletNode) return 0;
    var context;
    try {
      context = new Context({ sampleRate: rate, latencyHint: 'interactive' });
    } catch (e) {
      context = new Context({ latencyHint: 'interactive' });  // a browser that will not change its rate
    }
    spAudio.context = context;
    spAudio.target = frames;
    Module['spAudio'] = spAudio;
    // The worklet's code, from a text here: one file less to fetch, and nothing to keep in step.
    var code = [
      'class Output extends AudioWorkletProcessor {',
      '  constructor(options) {',
      '    super();',
      '    this.capacity = 16384;',
      '    this.ring = new Float32Array(this.capacity * 2);',
      '    this.read = 0; this.count = 0; this.asked = 0;',
      '    this.target = options.processorOptions.target;',
      '    this.fed = false; this.armed = false; this.dry = false;',
      '    this.port.onmessage = (e) => {',
      '      const d = e.data;',
      '      if (d.samples) this.push(d.samples);',
      '      else if (d.arm) this.armed = true;',
      '    };',
      '  }',
      '  push(s) {',
      '    const frames = s.length / 2;',
      '    this.asked = Math.max(0, this.asked - frames);',
      '    let write = (this.read + this.count) % this.capacity;',
      '    for (let i = 0; i < frames && this.count < this.capacity; ++i, ++this.count) {',
      '      this.ring[2 * write] = s[2 * i];',
      '      this.ring[2 * write + 1] = s[2 * i + 1];',
      '      write = (write + 1) % this.capacity;',
      '    }',
      '    this.fed = true;',
      '  }',
      '  process(inputs, outputs) {',
      '    const left = outputs[0][0], right = outputs[0][1] || outputs[0][0];',
      '    const n = left.length;',
      '    if (this.count >= n) {',
      '      let loud = false;',
      '      for (let i = 0; i < n; ++i) {',
      '        left[i] = this.ring[2 * this.read];',
      '        right[i] = this.ring[2 * this.read + 1];',
      '        loud = loud || Math.abs(left[i]) > 1e-4 || Math.abs(right[i]) > 1e-4;',
      '        this.read = (this.read + 1) % this.capacity;',
      '      }',
      '      this.count -= n;',
      '      if (loud && this.armed) { this.armed = false; this.port.postMessage({ sounding: true }); }',
      '      this.dry = false;',
      '    } else if (this.fed && !this.dry) {',
      '      // Ran dry waiting for the page: from now on the queue is a little longer.',
      '      this.dry = true;',
      '      this.target = Math.min(8192, this.target + 256);',
      '      this.port.postMessage({ underrun: this.target });',
      '    }',
      '    const want = this.target - this.count - this.asked;',
      '    if (want >= 128) {',
      '      const ask = Math.ceil(want / 128) * 128;',
      '      this.asked += ask;',
      '      this.port.postMessage({ need: ask });',
      '    }',
      '    return true;',
      '  }',
      '}',
      'registerProcessor(\'sp-output\', Output);'
    ].join('\n');
    var url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
    context.audioWorklet.addModule(url).then(function() {
      var node = new AudioWorkletNode(context, 'sp-output', {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
        processorOptions: { target: frames },
      });
      node.port.onmessage = function(e) {
        var d = e.data;
        if (d.need) {
          var at = Module['_sp_audio_render'](d.need) >> 2;
          var samples = HEAPF32.slice(at, at + 2 * d.need);
          node.port.postMessage({ samples: samples }, [samples.buffer]);
        } else if (d.sounding) {
          if (spAudio.onSounding) spAudio.onSounding(performance.now());
          spAudio.onSounding = null;
        } else if (d.underrun) {
          spAudio.underruns++;
          spAudio.target = d.underrun;
        }
      };
      node.connect(context.destination);
      spAudio.node = node;
    });
    return context.sampleRate;
  },

  // A touch came: wake an output the browser holds, as it does before the first touch
  // ("suspended") and after an interruption such as a phone call ("interrupted", iOS).
  sp_audio_resume__deps: ['$spAudio'],
  sp_audio_resume: function() {
    var c = spAudio.context;
    if (c && (c.state === 'suspended' || c.state === 'interrupted')) c.resume();
  },

  sp_audio_running__deps: ['$spAudio'],
  sp_audio_running: function() {
    return spAudio.context && spAudio.node && spAudio.context.state === 'running' ? 1 : 0;
  },

  sp_audio_close__deps: ['$spAudio'],
  sp_audio_close: function() {
    if (spAudio.node) spAudio.node.disconnect();
    if (spAudio.context) spAudio.context.close();
    spAudio.node = null;
    spAudio.context = null;
  },
});
