// Stands in for a browser's navigator under node: SP_LANGUAGES="ja-JP,en" gives
// navigator.languages, SP_LANGUAGE gives navigator.language.
const languages = process.env.SP_LANGUAGES ? process.env.SP_LANGUAGES.split(',') : [];
Object.defineProperty(globalThis, 'navigator', {
  value: {languages, language: process.env.SP_LANGUAGE || ''},
  configurable: true,
});
