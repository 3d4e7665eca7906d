// node has no Web Audio: a silent AudioContext lets SDL open its Emscripten audio device so
// SDL_mixer can decode. Nothing is installed where the environment has its own.
if (typeof AudioContext === 'undefined' && typeof process === 'object') {
  globalThis.AudioContext = class {
    constructor() {
      this.sampleRate = 44100;
      this.state = 'running';
      this.destination = {};
    }
    createScriptProcessor() {
      return {connect() {}, disconnect() {}};
    }
    resume() {
      return Promise.resolve();
    }
    close() {}
  };
  if (typeof document === 'undefined') {
    globalThis.document = {addEventListener() {}, removeEventListener() {}, getElementById() { return null; }};
  }
  if (typeof navigator === 'undefined') globalThis.navigator = {};
}
