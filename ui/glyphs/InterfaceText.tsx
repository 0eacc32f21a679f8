// An interface text: drawn from the interface face's outlines when it carries marks (the web
// view would misplace them), left to the page otherwise.
import { ShapedText, type ShapedTextProps } from "./ShapedText";

/** Vowel signs, shadda, sukun, tanween, superscript alef and the Quran's annotation signs. */
export const MARK = /[\u064B-\u065F\u0670\u06D6-\u06ED\u08D3-\u08FF]/;

export const hasMarks = (text: string): boolean => MARK.test(text);

type InterfaceTextProps = Omit<ShapedTextProps, "face">;

/** `text` in the interface face: shaped when it has marks, the page's own text when not. */
export function InterfaceText({ text, as, ...rest }: InterfaceTextProps) {
  if (hasMarks(text)) return <ShapedText face="interface" text={text} as={as} {...rest} />;
  if (!as && Object.keys(rest).length === 0) return <>{text}</>;
  const Tag = as ?? "span";
  // `eager` only concerns shaped text
  const { weight, style, ...attributes } = rest;
  delete attributes.eager;
  return (
    <Tag
      {...(attributes as object)}
      style={weight === undefined ? style : { fontWeight: weight, ...style }}
    >
      {text}
    </Tag>
  );
}
